// Loading a module from its bytes in memory: a real module answers through its symbol; damaged
// bytes and a missing symbol give nullptr and a reason, never a crash.
#include <gtest/gtest.h>

#include "EmbeddedModule.h"

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace
{

// A file that cannot be opened gives an empty vector rather than an error, so each caller checks
// the size before it uses the bytes.
std::vector<unsigned char> FixtureBytes()
{
    std::ifstream in(TROVIK_EMBEDDED_MODULE_FIXTURE, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace

TEST(EmbeddedModule, ARealModuleRunsFromMemory)
{
    const std::vector<unsigned char> bytes = FixtureBytes();
    ASSERT_FALSE(bytes.empty());
    std::string error;
    void* module = LoadEmbeddedModule("fixture", bytes.data(), bytes.size(), error);
    ASSERT_NE(module, nullptr) << error;
    using Answer = int();
    auto* answer =
        reinterpret_cast<Answer*>(EmbeddedModuleSymbol(module, "trovik_fixture_answer", error));
    ASSERT_NE(answer, nullptr) << error;
    EXPECT_EQ(answer(), 42);

    // The module stays usable after a failed lookup's error string is reused: the same string now
    // has to hold the name that was asked for.
    EXPECT_EQ(EmbeddedModuleSymbol(module, "no_such_symbol", error), nullptr);
    EXPECT_NE(error.find("no_such_symbol"), std::string::npos) << error;
}

TEST(EmbeddedModule, BytesThatAreNoModuleAreRefusedWithAReason)
{
    const std::vector<unsigned char> whole = FixtureBytes();
    // The last case below copies the first 200 bytes, so a shorter fixture would make its iterator
    // run past the end.
    ASSERT_GT(whole.size(), 200u);
    struct Case {
        const char* name;
        std::vector<unsigned char> bytes;
    };
    const Case cases[] = {
        {"nothing", {}},
        {"text", {'n', 'o', 't', ' ', 'a', ' ', 'l', 'i', 'b'}},
        {"cut after its header", {whole.begin(), whole.begin() + 200}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        // The first case hands over a length of 0 and a data() pointer that may be null, so the
        // loader has to cope with both.
        EXPECT_EQ(LoadEmbeddedModule("damaged", c.bytes.data(), c.bytes.size(), error), nullptr);
        EXPECT_FALSE(error.empty());
    }
}
