// The store's name index, alone: hashing, folding, lookup, shadowing and
// the folders implied by the names.
#include "store.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

static const char initText[] = "init";
static const char randomText[] = "random";
// The test defines the table that the store indexes: two files under the virtual root and one
// relative file, with sizes that are byte counts excluding the terminator.
Et_BuiltinFile Et_BuiltinTable[] = {
    {"/usr/local/lib/tcl8.6/init.tcl", initText, 4, nullptr},
    {"/usr/local/lib/tk8.6/ttk/ttk.tcl", initText, 4, nullptr},
    {"lib/random.tcl", randomText, 6, nullptr},
};
const int Et_BuiltinTableCount = 3;

class StoreIndex : public testing::Test {
protected:
    // The index is built once for the whole suite, so files added in one test stay visible to the
    // tests that run after it.
    static void SetUpTestSuite() { Et_BuildBuiltinIndex(); }
};

TEST_F(StoreIndex, HashFoldsCaseAndBackslashes) {
    EXPECT_EQ(Et_BuiltinHash("a"), 97);
    // Worked example: 97 << 5 is 3104, XOR 97 gives 3137, XOR 98 gives 3107, and 3107 mod 99 is
    // 38.
    EXPECT_EQ(Et_BuiltinHash("ab"), (97 ^ (97 << 5) ^ 98) % 99);
    // Bytes above 0x7F count as negative values, and a negative sum is
    // negated before the bucket is taken.
    EXPECT_EQ(Et_BuiltinHash("\xe9"), 23);
    // Case and backslashes are folded before hashing, so both spellings land in the same bucket.
    EXPECT_EQ(Et_BuiltinHash("LIB\\RANDOM.TCL"), Et_BuiltinHash("lib/random.tcl"));
    for (const char *name :
         {"", "x", "/usr/local/lib/tcl8.6/init.tcl", "\xff\xff\xff\xff\xff\xff\xff"}) {
        int bucket = Et_BuiltinHash(name);
        EXPECT_GE(bucket, 0);
        EXPECT_LT(bucket, ET_BUILTIN_BUCKETS);
    }
}

TEST_F(StoreIndex, FoldTableChangesOnlyCapitalsAndBackslash) {
    for (int c = 0; c < 256; c++) {
        // Only A to Z are lowered and backslash becomes slash; every other byte maps to itself.
        int expected = c >= 'A' && c <= 'Z' ? c + 32 : c == '\\' ? '/' : c;
        EXPECT_EQ(Et_NameFold[c], expected) << c;
    }
}

TEST_F(StoreIndex, LookupMatchesFoldedNamesOnly) {
    int size = -1;
    // Lookup returns the table's own content pointer, so pointer equality with randomText is what
    // gets checked.
    EXPECT_EQ(Et_LookupBuiltinFile("LIB\\Random.TCL", &size), randomText);
    EXPECT_EQ(size, 6);
    EXPECT_EQ(Et_LookupBuiltinFile("lib/random.tcl", nullptr), randomText);
    // Names are not normalised: a leading ./, a doubled slash, an extra leading slash, a shorter
    // name or a trailing byte all miss.
    for (const char *miss : {"./lib/random.tcl", "lib//random.tcl", "/lib/random.tcl",
                             "lib/random.tc", "lib/random.tcl ", ""}) {
        EXPECT_EQ(Et_LookupBuiltinFile(miss, &size), nullptr) << miss;
    }
}

TEST_F(StoreIndex, FoldersAreThoseUnderTheVirtualRoot) {
    // Uppercase spellings and a trailing slash still match a folder.
    for (const char *folder : {"/usr/local/lib", "/usr/local/lib/tcl8.6",
                               "/USR/LOCAL/LIB/TK8.6/TTK", "/usr/local/lib/tk8.6/"}) {
        EXPECT_TRUE(Et_IsBuiltinDirectory(folder)) << folder;
    }
    // Nothing above the root, no relative folders, no files.
    for (const char *other : {"/usr/local", "/usr", "/", "lib", "/usr/local/lib/tcl8.6/init.tcl",
                              "/usr/local/lib/tcl8"}) {
        EXPECT_FALSE(Et_IsBuiltinDirectory(other)) << other;
    }
    std::set<std::string> listed;
    // Only direct entries are listed, with folders flagged; ttk is the one subfolder here, and
    // ttk.tcl is not listed because it lies one level deeper.
    Et_ListBuiltinDirectory(
        "/usr/local/lib/tk8.6",
        [](void *arg, const char *tail, bool isDirectory) {
            static_cast<std::set<std::string> *>(arg)->insert(std::string(tail) +
                                                              (isDirectory ? "/" : ""));
        },
        &listed);
    EXPECT_EQ(listed, (std::set<std::string>{"ttk/"}));
}

TEST_F(StoreIndex, AddedFilesShadowEarlierOnes) {
    // The content comes from Tcl_Alloc, and the later entry for the same folded name wins over the
    // table's entry.
    char *content = Tcl_Alloc(4);
    memcpy(content, "new", 4);
    Et_AddBuiltinFile("Lib/Random.tcl", content, 3);
    int size = 0;
    EXPECT_EQ(Et_LookupBuiltinFile("lib/random.tcl", &size), content);
    EXPECT_EQ(size, 3);
    EXPECT_EQ(Et_LookupBuiltinFile("/usr/local/lib/tcl8.6/init.tcl", nullptr), initText);

    char *deeper = Tcl_Alloc(1);
    deeper[0] = '\0';
    // Adding a file also registers its new parent folder in the folder index.
    Et_AddBuiltinFile("/usr/local/lib/tcl8.6/encoding/x.enc", deeper, 0);
    EXPECT_TRUE(Et_IsBuiltinDirectory("/usr/local/lib/tcl8.6/encoding"));
}
