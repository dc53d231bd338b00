// The store's name index: a 99-bucket hash of case- and slash-folded names,
// and the folders implied by the absolute names under the virtual root.
#include "store.h"

#include <cstring>
#include <set>
#include <string>
#include <unordered_set>

// Holds zeros until Et_BuildBuiltinIndex fills it, so every fold, hash and compare depends on that
// call having run first.
unsigned char Et_NameFold[256];
// Each bucket heads a chain linked through next, with the newest entry first.
Et_BuiltinFile *Et_BuiltinIndex[ET_BUILTIN_BUCKETS];

namespace {

// Folded names of the folders the store answers for.
std::unordered_set<std::string> builtinDirectories;

// Maps byte by byte through Et_NameFold, so "Lib\Init.TCL" becomes "lib/init.tcl".
// builtinDirectories and the prefix tests use names in this form.
std::string Fold(const char *name) {
    std::string folded(name);
    for (char &c : folded) {
        c = static_cast<char>(Et_NameFold[static_cast<unsigned char>(c)]);
    }
    return folded;
}

// Records every folder above an absolute name that lies under the virtual
// root, the root included. Relative names imply no folders: they are found
// only when asked for exactly.
void NoteDirectories(const char *name) {
    static const std::string root = ET_VIRTUAL_ROOT;
    std::string folded = Fold(name);
    // The name must start with the root and go on with a slash: "/usr/local/library/x" is
    // rejected, while "/usr/local/lib/tk8.6/ttk/button.tcl" passes.
    if (folded.compare(0, root.size(), root) != 0 || folded.size() <= root.size() ||
        folded[root.size()] != '/') {
        return;
    }
    // Each slash from the root's end onward closes a folder. For the name above this records
    // "/usr/local/lib", "/usr/local/lib/tk8.6" and "/usr/local/lib/tk8.6/ttk", but never the file
    // itself.
    for (size_t slash = folded.find('/', root.size()); slash != std::string::npos;
         slash = folded.find('/', slash + 1)) {
        builtinDirectories.insert(folded.substr(0, slash));
    }
}

// Each entry goes on the front of its bucket, so Find meets a later entry before an earlier one of
// the same folded name. A file added at run time therefore shadows the table's file of that name.
void Link(Et_BuiltinFile *entry) {
    int bucket = Et_BuiltinHash(entry->name);
    entry->next = Et_BuiltinIndex[bucket];
    Et_BuiltinIndex[bucket] = entry;
    NoteDirectories(entry->name);
}

}  // namespace

int Et_BuiltinHash(const char *name) {
    int32_t h = 0;
    for (const unsigned char *p = reinterpret_cast<const unsigned char *>(name); *p; p++) {
        // Folding first makes "A" and "a" hash alike: each gives h = 97 and bucket 97. The folded
        // byte is sign-extended, so bytes 128 to 255 enter as negative values.
        int32_t folded = static_cast<signed char>(Et_NameFold[*p]);
        // The shift and XOR run on unsigned values, so overflow wraps instead of being undefined.
        h = static_cast<int32_t>(static_cast<uint32_t>(h) ^ (static_cast<uint32_t>(h) << 5) ^
                                 static_cast<uint32_t>(folded));
    }
    // Negation goes through unsigned arithmetic, and the final modulus is taken on unsigned, which
    // keeps the bucket in 0..98.
    if (h < 0) {
        h = static_cast<int32_t>(0u - static_cast<uint32_t>(h));
    }
    return static_cast<int>(static_cast<uint32_t>(h) % ET_BUILTIN_BUCKETS);
}

int Et_BuiltinNameCompare(const char *a, const char *b) {
    const unsigned char *p = reinterpret_cast<const unsigned char *>(a);
    const unsigned char *q = reinterpret_cast<const unsigned char *>(b);
    for (;; p++, q++) {
        // Compares folded bytes and stops at the first difference or at the end of a. A shorter b
        // shows up as a difference against its NUL. So "Lib\Init.tcl" equals "lib/init.tcl".
        int diff = Et_NameFold[*p] - Et_NameFold[*q];
        if (diff != 0 || *p == 0) {
            return diff;
        }
    }
}

void Et_BuildBuiltinIndex(void) {
    for (int i = 0; i < 256; i++) {
        Et_NameFold[i] = static_cast<unsigned char>(i);
    }
    for (int c = 'A'; c <= 'Z'; c++) {
        Et_NameFold[c] = static_cast<unsigned char>(c - 'A' + 'a');
    }
    Et_NameFold['\\'] = '/';
    // The fold table is filled before any entry is linked, because Link hashes the name and notes
    // its folders through the table.
    for (int i = 0; i < Et_BuiltinTableCount; i++) {
        Link(&Et_BuiltinTable[i]);
    }
}

// Walks only the one bucket the name hashes to and returns the first entry that matches regardless
// of case and slash direction.
static Et_BuiltinFile *Find(const char *name) {
    for (Et_BuiltinFile *entry = Et_BuiltinIndex[Et_BuiltinHash(name)]; entry;
         entry = entry->next) {
        if (Et_BuiltinNameCompare(entry->name, name) == 0) {
            return entry;
        }
    }
    return nullptr;
}

const char *Et_LookupBuiltinFile(const char *name, int *sizePtr) {
    Et_BuiltinFile *entry = Find(name);
    if (entry == nullptr) {
        return nullptr;
    }
    if (sizePtr) {
        *sizePtr = entry->size;
    }
    return entry->content;
}

void Et_AddBuiltinFile(const char *name, const char *content, int size) {
    // length counts the terminating NUL, so the memcpy below copies it too.
    size_t length = strlen(name) + 1;
    auto *entry = reinterpret_cast<Et_BuiltinFile *>(Tcl_AttemptAlloc(sizeof(Et_BuiltinFile)));
    char *nameCopy = Tcl_AttemptAlloc(static_cast<unsigned>(length));
    // If either allocation fails, nothing is added. content is freed as well, since the caller has
    // handed over ownership of it.
    if (entry == nullptr || nameCopy == nullptr) {
        Tcl_Free(reinterpret_cast<char *>(entry));
        Tcl_Free(nameCopy);
        Tcl_Free(const_cast<char *>(content));
        return;
    }
    memcpy(nameCopy, name, length);
    entry->name = nameCopy;
    entry->content = content;
    entry->size = size;
    Link(entry);
}

bool Et_IsBuiltinDirectory(const char *name) {
    std::string folded = Fold(name);
    // Trailing slashes are trimmed, but a lone "/" is kept. So "/usr/local/lib/" and
    // "/USR/Local/Lib" both match "/usr/local/lib".
    while (folded.size() > 1 && folded.back() == '/') {
        folded.pop_back();
    }
    return builtinDirectories.count(folded) != 0;
}

void Et_ListBuiltinDirectory(const char *dir,
                             void (*visit)(void *arg, const char *tail, bool isDirectory),
                             void *arg) {
    std::string prefix = Fold(dir);
    // Trimming the slashes and adding back exactly one makes "dir" and "dir/" give the same
    // prefix.
    while (!prefix.empty() && prefix.back() == '/') {
        prefix.pop_back();
    }
    prefix += '/';
    std::set<std::string> seen;
    // There is no index by folder, so every entry in every bucket is tested, and visits come in
    // bucket order.
    for (Et_BuiltinFile *head : Et_BuiltinIndex) {
        for (Et_BuiltinFile *entry = head; entry; entry = entry->next) {
            if (Fold(entry->name).compare(0, prefix.size(), prefix) != 0) {
                continue;
            }
            // The tail keeps the entry's own spelling of its name.
            std::string rest(entry->name + prefix.size());
            // For example, dir "/usr/local/lib/tk8.6" and entry ".../tk8.6/ttk/button.tcl" give
            // rest "ttk/button.tcl", tail "ttk" and isDirectory true.
            size_t slash = rest.find('/');
            bool isDirectory = slash != std::string::npos;
            std::string tail = rest.substr(0, slash);
            // An empty tail, as from a doubled slash, is skipped. A tail already seen under any
            // case or slash spelling is visited once, with the first spelling met.
            if (!tail.empty() && seen.insert(Fold(tail.c_str())).second) {
                visit(arg, tail.c_str(), isDirectory);
            }
        }
    }
}
