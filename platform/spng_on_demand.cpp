// libspng, loaded when the program first reads or writes a PNG. Most runs never touch one,
// and loading libspng with zlib at every start-up costs more than converting a small picture.
// The functions the programs call are defined here under libspng's own declarations (so the
// compiler checks every signature) and forward to the library's definitions.
#include <dlfcn.h>
#include <spng.h>

#include <string>

#include "failure.h"

namespace {

// The library, loaded once; a system without it fails with the loader's reason.
void* library() {
    static void* const handle = ::dlopen(SPNG_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* reason = ::dlerror();
        fail("Cannot load the PNG library", "load " SPNG_LIBRARY, reason ? reason : SPNG_LIBRARY);
    }
    return handle;
}

// The library's definition of the function declared as `ours`, looked up once.
template <auto ours>
auto* theirs(const char* name) {
    using Function = decltype(ours);
    static const Function found = [name] {
        void* symbol = ::dlsym(library(), name);
        if (!symbol)
            fail("Cannot load the PNG library", "load " SPNG_LIBRARY,
                 std::string(SPNG_LIBRARY ": no ") + name);
        return reinterpret_cast<Function>(symbol);
    }();
    return found;
}

}  // namespace

spng_ctx* spng_ctx_new(int flags) { return theirs<spng_ctx_new>("spng_ctx_new")(flags); }

void spng_ctx_free(spng_ctx* ctx) { theirs<spng_ctx_free>("spng_ctx_free")(ctx); }

int spng_set_png_buffer(spng_ctx* ctx, const void* buf, size_t size) {
    return theirs<spng_set_png_buffer>("spng_set_png_buffer")(ctx, buf, size);
}

int spng_set_png_stream(spng_ctx* ctx, spng_rw_fn* rw_func, void* user) {
    return theirs<spng_set_png_stream>("spng_set_png_stream")(ctx, rw_func, user);
}

void* spng_get_png_buffer(spng_ctx* ctx, size_t* len, int* error) {
    return theirs<spng_get_png_buffer>("spng_get_png_buffer")(ctx, len, error);
}

int spng_set_chunk_limits(spng_ctx* ctx, size_t chunk_size, size_t cache_size) {
    return theirs<spng_set_chunk_limits>("spng_set_chunk_limits")(ctx, chunk_size, cache_size);
}

int spng_set_crc_action(spng_ctx* ctx, int critical, int ancillary) {
    return theirs<spng_set_crc_action>("spng_set_crc_action")(ctx, critical, ancillary);
}

int spng_set_option(spng_ctx* ctx, enum spng_option option, int value) {
    return theirs<spng_set_option>("spng_set_option")(ctx, option, value);
}

int spng_decoded_image_size(spng_ctx* ctx, int fmt, size_t* len) {
    return theirs<spng_decoded_image_size>("spng_decoded_image_size")(ctx, fmt, len);
}

int spng_decode_image(spng_ctx* ctx, void* out, size_t len, int fmt, int flags) {
    return theirs<spng_decode_image>("spng_decode_image")(ctx, out, len, fmt, flags);
}

int spng_decode_chunks(spng_ctx* ctx) {
    return theirs<spng_decode_chunks>("spng_decode_chunks")(ctx);
}

int spng_encode_image(spng_ctx* ctx, const void* img, size_t len, int fmt, int flags) {
    return theirs<spng_encode_image>("spng_encode_image")(ctx, img, len, fmt, flags);
}

int spng_get_ihdr(spng_ctx* ctx, struct spng_ihdr* ihdr) {
    return theirs<spng_get_ihdr>("spng_get_ihdr")(ctx, ihdr);
}

int spng_get_plte(spng_ctx* ctx, struct spng_plte* plte) {
    return theirs<spng_get_plte>("spng_get_plte")(ctx, plte);
}

int spng_set_ihdr(spng_ctx* ctx, struct spng_ihdr* ihdr) {
    return theirs<spng_set_ihdr>("spng_set_ihdr")(ctx, ihdr);
}

int spng_set_plte(spng_ctx* ctx, struct spng_plte* plte) {
    return theirs<spng_set_plte>("spng_set_plte")(ctx, plte);
}

const char* spng_strerror(int err) { return theirs<spng_strerror>("spng_strerror")(err); }
