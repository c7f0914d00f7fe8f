// The worked examples of the manual pages, run against the built programs: every hex dump
// that follows a ".\" example: NAME" line must show the bytes the programs write, every key
// script the text quotes must be the one that wrote them, and the C program of the blocks
// after ".\" program: NAME" lines must compile and load the exports as the page says.
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "picture_files.h"
#include "test_support.h"

namespace {

// One "xxd" dump as a manual page shows it.
struct ShownDump {
    std::vector<std::string> lines;  // the lines that start with an offset
    bool whole = true;               // false when the dump leaves parts out
};

std::string read_text(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void replace_all(std::string& text, const std::string& from, const std::string& to) {
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

// The page's text as a reader sees it, for the few escapes the examples use.
std::string unescape(std::string text) {
    replace_all(text, "\\-", "-");
    replace_all(text, "\\e", "\\");
    replace_all(text, "\\&", "");
    return text;
}

bool is_dump_line(const std::string& line) {
    if (line.size() < 10 || line[8] != ':') return false;
    return line.find_first_not_of("0123456789abcdef") == 8;
}

// The unescaped lines of the example blocks that follow a ".\" KIND: NAME" line, by name; the
// blocks of one name are joined in page order.
std::map<std::string, std::vector<std::string>> marked_blocks(const std::string& page,
                                                              const std::string& kind) {
    std::map<std::string, std::vector<std::string>> blocks;
    std::istringstream in(read_text(page));
    const std::string marker = ".\\\" " + kind + ": ";
    std::string line, name;
    bool inside = false;
    while (std::getline(in, line)) {
        if (line.starts_with(marker)) {
            name = line.substr(marker.size());
        } else if (line == ".EX" && !name.empty()) {
            inside = true;
        } else if (line == ".EE") {
            inside = false;
            name.clear();
        } else if (inside) {
            blocks[name].push_back(unescape(line));
        }
    }
    return blocks;
}

// The dumps of a page by name.
std::map<std::string, ShownDump> shown_dumps(const std::string& page) {
    std::map<std::string, ShownDump> dumps;
    for (const auto& [name, lines] : marked_blocks(page, "example")) {
        ShownDump& dump = dumps[name];
        for (const std::string& line : lines) {
            if (is_dump_line(line)) dump.lines.push_back(line);
            const bool part_of_file =
                line.starts_with("$ xxd") &&
                (line.find(" -l ") != std::string::npos || line.find(" -s ") != std::string::npos);
            if (line.starts_with(" ...") || part_of_file) dump.whole = false;
        }
    }
    return dumps;
}

// The line "xxd" prints for the 16 bytes from offset.
std::string xxd_line(const Bytes& bytes, size_t offset) {
    char text[80];
    std::string hex, ascii;
    for (size_t i = offset; i < offset + 16 && i < bytes.size(); ++i) {
        std::snprintf(text, sizeof text, "%02x", bytes[i]);
        hex += text;
        if ((i - offset) % 2 == 1) hex += ' ';
        ascii += bytes[i] >= 0x20 && bytes[i] < 0x7F ? char(bytes[i]) : '.';
    }
    if (!hex.empty() && hex.back() == ' ') hex.pop_back();
    hex.resize(39, ' ');
    std::snprintf(text, sizeof text, "%08zx: ", offset);
    return text + hex + "  " + ascii;
}

// Every shown line equals the file's bytes there; a whole dump ends where the file does.
void expect_shown(const ShownDump& dump, const Bytes& bytes, const std::string& name) {
    SCOPED_TRACE(name);
    ASSERT_FALSE(dump.lines.empty()) << "no example dump named " << name;
    for (const std::string& line : dump.lines) {
        const size_t offset = std::stoul(line.substr(0, 8), nullptr, 16);
        EXPECT_EQ(line, xxd_line(bytes, offset));
    }
    if (dump.whole) {
        const size_t last = std::stoul(dump.lines.back().substr(0, 8), nullptr, 16);
        EXPECT_TRUE(bytes.size() > last && bytes.size() <= last + 16)
            << "the file is " << bytes.size() << " bytes, the dump's last line is at " << last;
    }
}

// Two tiles: the left one 0 but for 15 at (0, 0) and 1 at (7, 0), the right one all 0x25.
TestPicture example_picture() {
    TestPicture picture;
    picture.width = 16;
    picture.height = 8;
    picture.pixels.assign(16 * 8, 0);
    picture.pixels[0] = 15;
    picture.pixels[7] = 1;
    for (int y = 0; y < 8; ++y)
        for (int x = 8; x < 16; ++x) picture.pixels[y * 16 + x] = 0x25;
    picture.colours[1] = {224, 32, 96};
    picture.colours[15] = {255, 255, 255};
    picture.colours[0x25] = {160, 64, 32};
    return picture;
}

void put_chunk(Bytes& png, const char* type, const Bytes& body) {
    auto put_long = [&](uint32_t v) {
        for (int shift : {24, 16, 8, 0}) png.push_back(uint8_t(v >> shift));
    };
    put_long(uint32_t(body.size()));
    Bytes typed(type, type + 4);
    typed.insert(typed.end(), body.begin(), body.end());
    png.insert(png.end(), typed.begin(), typed.end());
    put_long(uint32_t(crc32(0, typed.data(), uInt(typed.size()))));
}

// The signature, IHDR and PLTE of the picture as an 8-bit indexed PNG (the part shown).
Bytes png_head(const TestPicture& picture) {
    Bytes png{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    put_chunk(png, "IHDR",
              {0, 0, 0, uint8_t(picture.width), 0, 0, 0, uint8_t(picture.height), 8, 3, 0, 0, 0});
    Bytes colours;
    for (int i = 0; i <= 0x25; ++i)
        colours.insert(colours.end(), picture.colours[i].begin(), picture.colours[i].end());
    put_chunk(png, "PLTE", colours);
    return png;
}

const std::string format_page = std::string(MAN_DIR) + "/mosaiko.5";

// A folder holding the example picture as two.pcx.
struct ExampleFolder : TempDir {
    ExampleFolder() { write_bytes(*this / "two.pcx", pcx_file(example_picture(), false)); }
};

// LOAD6 of the picture (two.pcx unless named) in a headless run of this key script.
RunResult run_keys(const TempDir& dir, const std::string& keys,
                   const std::string& picture = "two.pcx") {
    write_text(dir / "keys", keys);
    return run_in(dir.path(), MOSAIKO_BIN, {"LOAD6", picture}, {{"MOSAIKO_KEYS", "keys"}});
}

class ManExamples : public ::testing::Test {
protected:
    const std::map<std::string, ShownDump> dumps = shown_dumps(format_page);
    const std::string page_text = unescape(read_text(format_page));
};

TEST_F(ManExamples, BatchConversionWritesTheWorkingFilesAndExportsShown) {
    ExampleFolder dir;
    const RunResult run = run_in(dir.path(), MOSAIKO_BIN, {"BATCH6", "two.pcx"});
    ASSERT_EQ(run.status, 0) << run.err;
    for (const char* name : {"blocks.g", "map.g", "pal.g", "blocks.t", "map.t", "gmap.tmp"})
        expect_shown(dumps.at(name), read_bytes(dir / name), name);
    EXPECT_EQ(read_bytes(dir / "gblocks.tmp"), read_bytes(dir / "blocks.g"));
}

TEST_F(ManExamples, KeyScriptsWriteTheFilesShown) {
    struct Case {
        std::string keys, file;
        std::vector<std::string> quoted;  // how the page quotes the script
    };
    std::string fifteen_right;
    for (int i = 0; i < 15; ++i) fifteen_right += "{Right}";
    const Case cases[] = {
        {"*", "rawmap.t", {}},
        {"v{Right}b", "mosaiko.tmp", {"v{Right}b"}},
        {"a-", "pal.l", {"a-"}},
        {"w-==u{Right}tH", "walk.g", {"w-==u{Right}tH"}},
        {"c", "g.pcx", {}},
        {"s6z1", "spr.g1", {"s6z1"}},
        {"s661", "spr.t1", {"s661"}},
        {"s6Z1", "gbablk32.t1", {"s6Z1"}},
        {"we1-" + fifteen_right + "-{Down}js1", "mask.g1", {"we1-", "fifteen", "-{Down}js1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        for (const std::string& quote : c.quoted)
            EXPECT_NE(page_text.find(quote), std::string::npos) << quote;
        ExampleFolder dir;
        const RunResult run = run_keys(dir, c.keys);
        ASSERT_EQ(run.status, 0) << run.err;
        expect_shown(dumps.at(c.file), read_bytes(dir / c.file), c.file);
    }
}

// spr.g2 (the quarter form) packed by nibpack, and by nibmult from the list shown.
TEST_F(ManExamples, PackersWriteTheStreamShown) {
    EXPECT_NE(page_text.find("s6s2"), std::string::npos);
    ExampleFolder dir;
    const RunResult keys = run_keys(dir, "s6z1s2");
    ASSERT_EQ(keys.status, 0) << keys.err;
    const RunResult pack = run_in(dir.path(), NIBPACK_BIN, {}, {}, "spr.g2\nspr2.p\n");
    ASSERT_EQ(pack.status, 0) << pack.err;
    EXPECT_EQ(pack.out, "infile: ? spr.g2\noutfile:? spr2.p\n");
    const Bytes packed = read_bytes(dir / "spr2.p");
    expect_shown(dumps.at("packed"), packed, "packed");
    expect_shown(shown_dumps(std::string(MAN_DIR) + "/nibpack.1").at("packed"), packed,
                 "nibpack.1");

    write_text(dir / "nibpack.ini", "TRUNC\r\nspr.g1\r\nspr1.p\r\nspr.g2\r\nspr2.p\r\nend\r\n");
    expect_shown(dumps.at("nibpack.ini"), read_bytes(dir / "nibpack.ini"), "nibpack.ini");
    const RunResult list = run_in(dir.path(), NIBMULT_BIN, {});
    ASSERT_EQ(list.status, 0) << list.err;
    EXPECT_EQ(read_bytes(dir / "spr1.p"), packed);
    EXPECT_EQ(read_bytes(dir / "spr2.p"), packed);
}

// The pictures shown are the example picture, and the editor reads them as the same tiles.
TEST_F(ManExamples, PicturesShownHoldTheExamplePicture) {
    const TestPicture picture = example_picture();
    expect_shown(dumps.at("two.pcx"), pcx_file(picture, false), "two.pcx");
    expect_shown(dumps.at("tworle.pcx"), pcx_file(picture, true), "tworle.pcx");
    expect_shown(dumps.at("two.bmp"), bmp_file(picture), "two.bmp");
    expect_shown(dumps.at("two.png"), png_head(picture), "two.png");

    ExampleFolder dir;
    const RunResult batch = run_in(dir.path(), MOSAIKO_BIN, {"BATCH6", "two.pcx"});
    ASSERT_EQ(batch.status, 0) << batch.err;
    const Bytes tiles = read_bytes(dir / "blocks.g");

    TempDir rle;
    write_bytes(rle / "tworle.pcx", pcx_file(picture, true));
    ASSERT_EQ(run_in(rle.path(), MOSAIKO_BIN, {"BATCH6", "tworle.pcx"}).status, 0);
    EXPECT_EQ(read_bytes(rle / "blocks.g"), tiles);

    TempDir bmp;
    write_bytes(bmp / "two.bmp", bmp_file(picture));
    write_text(bmp / "keys", "4\ntwo.bmp\n5");
    ASSERT_EQ(run_in(bmp.path(), MOSAIKO_BIN, {}, {{"MOSAIKO_KEYS", "keys"}}).status, 0);
    EXPECT_EQ(read_bytes(bmp / "blocks.g"), tiles);
}

// The page's one rule from a 3-bit component to 8 bits.
uint8_t console_8_bits(int component) { return uint8_t((component * 255 + 3) / 7); }

// The loader of "Loading the exports", compiled in dir as the page gives it.
std::string build_loader(const TempDir& dir) {
    const auto programs = marked_blocks(format_page, "program");
    std::string source;
    for (const std::string& line : programs.at("rebuild.c")) source += line + "\n";
    write_text(dir / "rebuild.c", source);
    const RunResult cc = run_in(
        dir.path(), C_COMPILER,
        {"-std=c99", "-Wall", "-Wextra", "-pedantic", "-Werror", "-o", "rebuild", "rebuild.c"});
    EXPECT_EQ(cc.status, 0) << cc.out << cc.err;
    return (dir / "rebuild").string();
}

// 256 x 96 pixels of tiles in all four banks, each tile in one bank, colour 0 in every bank
// and an all-0 tile first; colours of 3-bit components (x 32, so the import keeps them) with
// colour 0 of every bank the same, as the page asks of a picture for the console. Its 96
// distinct blocks put block 64's definition where a loader looks for block 0 when R = 32.
TestPicture loader_picture() {
    TestPicture picture;
    picture.width = 256;
    picture.height = 96;
    picture.pixels.resize(256 * 96);
    for (int y = 0; y < 96; ++y) {
        for (int x = 0; x < 256; ++x) {
            const int tx = x / 8, ty = y / 8;
            const int bank = (tx + ty) % 4;
            const int colour = ((x % 8) * (tx % 7 + 1) + (y % 8) * (ty % 11 + 1) + tx / 7) % 16;
            picture.pixels[y * 256 + x] = tx + ty == 0 ? 0 : uint8_t(16 * bank + colour);
        }
    }
    for (int i = 0; i < 64; ++i) {
        const int background = i % 16 == 0 ? 0 : i;
        picture.colours[i] = {uint8_t(32 * (background % 8)), uint8_t(32 * (background / 8 % 8)),
                              uint8_t(32 * ((background * 3 + 1) % 8))};
    }
    return picture;
}

// The rebuilt map is the picture at the top left and colour 0 in the blank cells around it,
// every component by the page's rule.
void expect_rebuilt(const std::string& ppm, const TestPicture& picture, int block_rows) {
    const std::string header = "P6\n512 " + std::to_string(16 * block_rows) + "\n255\n";
    ASSERT_TRUE(ppm.starts_with(header)) << ppm.substr(0, 20);
    ASSERT_EQ(ppm.size(), header.size() + 512 * 16 * size_t(block_rows) * 3);
    int wrong = 0;
    for (int y = 0; y < 16 * block_rows; ++y) {
        for (int x = 0; x < 512; ++x) {
            const bool inside = x < picture.width && y < picture.height;
            const int value = inside ? picture.pixels[y * picture.width + x] : 0;
            for (int c = 0; c < 3; ++c) {
                const int expected = console_8_bits(picture.colours[value][c] / 32);
                const int shown = uint8_t(ppm[header.size() + (y * 512 + x) * 3 + c]);
                if (shown != expected && ++wrong <= 3)
                    ADD_FAILURE() << "pixel " << x << "," << y << " component " << c << ": "
                                  << shown << ", the picture's is " << expected;
            }
        }
    }
    EXPECT_EQ(wrong, 0);
}

// A batch run leaves R = 32, Map mode B R = 16; the loader finds R by block 0 and rebuilds
// the picture either way, in the colours of the preview.
TEST_F(ManExamples, LoaderProgramRebuildsThePicture) {
    TempDir tools;
    const std::string loader = build_loader(tools);
    const TestPicture picture = loader_picture();

    TempDir batch;
    write_bytes(batch / "pic.pcx", pcx_file(picture, false));
    const RunResult run =
        run_in(batch.path(), MOSAIKO_BIN, {"--preview", "check.png", "BATCH6", "pic.pcx"});
    ASSERT_EQ(run.status, 0) << run.err;
    const RunResult rebuilt = run_in(batch.path(), loader, {});
    ASSERT_EQ(rebuilt.status, 0) << rebuilt.err;
    expect_rebuilt(rebuilt.out, picture, 32);
    const ScreenShot preview = read_indexed_png(batch / "check.png");
    for (int i = 0; i < 64; ++i)
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(preview.palette[i][c], console_8_bits(picture.colours[i][c] / 32))
                << "entry " << i;

    TempDir map_mode;
    write_bytes(map_mode / "pic.pcx", pcx_file(picture, false));
    ASSERT_EQ(run_keys(map_mode, "7B9", "pic.pcx").status, 0);
    ASSERT_GT(read_bytes(map_mode / "map.t").size(), 1032u);
    const RunResult half = run_in(map_mode.path(), loader, {});
    ASSERT_EQ(half.status, 0) << half.err;
    expect_rebuilt(half.out, picture, 16);
}

// R = 32 although bytes 512 to 519 read as block 0 too; a character without a tile of
// blocks.t (a map word above the tile count) is refused, not looked up.
TEST_F(ManExamples, LoaderProgramTellsRAndChecksCharacters) {
    TempDir tools;
    const std::string loader = build_loader(tools);
    ExampleFolder dir;
    ASSERT_EQ(run_in(dir.path(), MOSAIKO_BIN, {"BATCH6", "two.pcx"}).status, 0);
    Bytes map_t = read_bytes(dir / "map.t");
    for (int bx = 0; bx < 8; ++bx) map_t[512 + bx] = uint8_t(bx % 2);
    write_bytes(dir / "map.t", map_t);
    const RunResult rebuilt = run_in(dir.path(), loader, {});
    ASSERT_EQ(rebuilt.status, 0) << rebuilt.err;
    EXPECT_TRUE(rebuilt.out.starts_with("P6\n512 512\n")) << rebuilt.out.substr(0, 20);

    ASSERT_EQ(run_keys(dir, "{Right}{Right}-8").status, 0);
    const RunResult refused = run_in(dir.path(), loader, {});
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(refused.err, "map.t: cell 3, 1 has no tile\n");
}

}  // namespace
