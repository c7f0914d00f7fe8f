/* Checks a game include against the files it was made from. Built as C99 and as C++ with
   NAME (the include's identifier), UNAME (in capitals) and HEADER (its file) defined; run in
   the folder of the exports. Exit status 0 when every array and count agrees. */
#include HEADER
#include HEADER /* a second time: the include guard */

#include <stdio.h>

#define JOIN2(a, b) a##b
#define JOIN(a, b) JOIN2(a, b)
#define ARRAY(suffix) JOIN(NAME, suffix)
#define MACRO(suffix) JOIN(UNAME, suffix)

static unsigned char file[65536];
static int failures;

static long read_all(const char *name) {
    FILE *f = fopen(name, "rb");
    long length;
    if (!f) return -1;
    length = (long)fread(file, 1, sizeof file, f);
    fclose(f);
    return length;
}

static void expect(int ok, const char *what, long at) {
    if (ok) return;
    fprintf(stderr, "%s differs (at %ld)\n", what, at);
    ++failures;
}

int main(void) {
    long n = read_all("blocks.t"), i;
    expect(n == MACRO(_BLOCKS_T_LENGTH), "blocks.t length", n);
    expect(n == 32L * MACRO(_TILE_COUNT), "tile count", n);
    for (i = 0; i < n && i < MACRO(_BLOCKS_T_LENGTH); ++i)
        expect(ARRAY(_blocks_t)[i] == file[i], "blocks.t", i);

    n = read_all("map.t");
    expect(n == MACRO(_MAP_T_LENGTH), "map.t length", n);
    expect(n == 32L * MACRO(_BLOCK_ROWS) + 8L * MACRO(_BLOCK_COUNT), "block count", n);
    expect(MACRO(_MAP_COLUMNS) == 2 * MACRO(_BLOCK_COLUMNS), "map columns", 0);
    expect(MACRO(_MAP_ROWS) == 2 * MACRO(_BLOCK_ROWS), "map rows", 0);
    for (i = 0; i < n && i < MACRO(_MAP_T_LENGTH); ++i)
        expect(ARRAY(_map_t)[i] == file[i], "map.t", i);

    n = read_all("pal.g");
    expect(n == 2L * MACRO(_PAL_G_LENGTH), "pal.g length", n);
    for (i = 0; 2 * i + 1 < n && i < MACRO(_PAL_G_LENGTH); ++i)
        expect(ARRAY(_pal_g)[i] == (file[2 * i] | file[2 * i + 1] << 8), "pal.g", 2 * i);
    return failures != 0;
}
