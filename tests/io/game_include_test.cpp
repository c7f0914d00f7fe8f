// The name of the game include: the rule that makes any text a C identifier, and where the
// default comes from.
#include "editor/io/game_include.h"

#include <gtest/gtest.h>

#include "test_support.h"

namespace {

TEST(GameInclude, AnyTextBecomesACIdentifier) {
    const std::pair<std::string, std::string> cases[] = {
        {"level_1", "level_1"}, {"my level", "my_level"},       {"9 lives-v2", "_9_lives_v2"},
        {"a.b/c", "a_b_c"},     {"\xC3\xA9t\xC3\xA9", "__t__"}, {"", "_"},
        {"_x", "_x"},
    };
    for (const auto& [text, identifier] : cases) EXPECT_EQ(c_identifier(text), identifier) << text;
}

TEST(GameInclude, NameIsTheOptionElseThePicturesBaseNameOnDisk) {
    TempDir dir;
    write_bytes(dir / "Level-2.png", {0});
    const std::string folder = dir.path().string();
    const std::pair<std::string, std::string> pictures[] = {
        {folder + "/LEVEL-2.PNG", "Level_2"},  // the command tail is in capitals
        {folder + "/NEW.TAR.PCX", "NEW_TAR"},
        {"LEVEL", "LEVEL"},
        {folder + "/.PNG", "_"},
    };
    for (const auto& [picture, name] : pictures) EXPECT_EQ(include_name("", picture), name);
    EXPECT_EQ(include_name("2nd stage", folder + "/LEVEL-2.PNG"), "_2nd_stage");
}

// C has no empty array; an assembler takes a label with no data.
TEST(GameInclude, EmptyExportStaysValid) {
    const ExportedFiles exported{{}, std::vector<uint8_t>(32 + 8, 1), {0x7B, 0x00, 0xFF, 0x01}, 1};
    const std::string header = c_header("x", exported);
    EXPECT_NE(
        header.find("#define X_BLOCKS_T_LENGTH 0\nstatic const uint8_t x_blocks_t[1] = {0};\n"),
        std::string::npos)
        << header;
    EXPECT_NE(header.find("x_pal_g[X_PAL_G_LENGTH] = {\n    0x007B, 0x01FF,\n};"),
              std::string::npos)
        << header;
    const std::string include = asm_include("x", exported);
    EXPECT_NE(include.find("x_blocks_t:\nx_blocks_t_end:\n"), std::string::npos) << include;
    EXPECT_NE(include.find("x_pal_g:\n    .dw $007B,$01FF\nx_pal_g_end:\n"), std::string::npos)
        << include;
}

}  // namespace
