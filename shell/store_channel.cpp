// Read-only channels straight out of a store entry's bytes.
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <unordered_set>

#include "store.h"

namespace {

// Reads in place from a store entry's bytes. content is borrowed, so the entry must outlive the
// channel. cursor stays within 0..size.
struct BuiltinChannel {
    const char *content;
    int size;
    int cursor;
    Tcl_Channel channel;
    Tcl_TimerToken readyTimer;  // reports readiness to file events
    int watchMask;
    std::string name;
};

// Names of the open channels: a file opened twice at once must still give
// two distinct names.
std::unordered_set<std::string> openNames;

// The pending readiness timer is deleted before the struct is freed, so ReportReady cannot run on
// freed memory. Erasing the name lets UniqueName give it out again.
int CloseProc(ClientData instanceData, Tcl_Interp *) {
    auto *chan = static_cast<BuiltinChannel *>(instanceData);
    Tcl_DeleteTimerHandler(chan->readyTimer);
    openNames.erase(chan->name);
    delete chan;
    return 0;
}

int InputProc(ClientData instanceData, char *buf, int toRead, int *errorCodePtr) {
    auto *chan = static_cast<BuiltinChannel *>(instanceData);
    *errorCodePtr = 0;
    // Copies what is left, up to toRead. For example, size 10, cursor 8 and toRead 4096 copy 2
    // bytes. At the end it returns 0, which Tcl treats as end of file.
    int n = chan->size - chan->cursor;
    if (toRead < n) {
        n = toRead;
    }
    memcpy(buf, chan->content + chan->cursor, static_cast<size_t>(n));
    chan->cursor += n;
    return n;
}

// Writes nothing; the channel is created readable only.
int OutputProc(ClientData, const char *, int, int *errorCodePtr) {
    *errorCodePtr = 0;
    return 0;
}

Tcl_WideInt Seek(BuiltinChannel *chan, Tcl_WideInt offset, int mode) {
    // SEEK_SET, and any other mode, counts from 0.
    Tcl_WideInt base = mode == SEEK_CUR ? chan->cursor : mode == SEEK_END ? chan->size : 0;
    Tcl_WideInt position = base + offset;
    // A target out of range is clamped, never refused. With size 100, SEEK_END +10 lands at 100,
    // and SEEK_CUR -5 from cursor 2 lands at 0.
    if (position < 0) {
        position = 0;
    } else if (position > chan->size) {
        position = chan->size;
    }
    chan->cursor = static_cast<int>(position);
    return position;
}

// The position never exceeds size, which is an int, so the narrowing cast keeps the value.
int SeekProc(ClientData instanceData, long offset, int mode, int *errorCodePtr) {
    *errorCodePtr = 0;
    return static_cast<int>(Seek(static_cast<BuiltinChannel *>(instanceData), offset, mode));
}

Tcl_WideInt WideSeekProc(ClientData instanceData, Tcl_WideInt offset, int mode, int *errorCodePtr) {
    *errorCodePtr = 0;
    return Seek(static_cast<BuiltinChannel *>(instanceData), offset, mode);
}

void ReportReady(ClientData instanceData) {
    auto *chan = static_cast<BuiltinChannel *>(instanceData);
    // The timer has already fired, so its token is cleared before notifying; this keeps WatchProc
    // and CloseProc from deleting a spent timer.
    chan->readyTimer = nullptr;
    Tcl_NotifyChannel(chan->channel, chan->watchMask & TCL_READABLE);
}

// The channel is always ready to read; a timer tells the event loop so,
// since there is no operating-system handle it could watch.
void WatchProc(ClientData instanceData, int mask) {
    auto *chan = static_cast<BuiltinChannel *>(instanceData);
    chan->watchMask = mask;
    // Any earlier timer is replaced, so each channel has at most one pending. The zero-delay timer
    // fires on the event loop's next pass.
    Tcl_DeleteTimerHandler(chan->readyTimer);
    chan->readyTimer = nullptr;
    if (mask & TCL_READABLE) {
        chan->readyTimer = Tcl_CreateTimerHandler(0, ReportReady, chan);
    }
}

// There is no operating-system handle, so every request for one fails.
int GetHandleProc(ClientData, int, ClientData *) {
    return TCL_ERROR;
}

// In the version 5 layout each slot's position fixes its role. WideSeekProc serves 64-bit seeks,
// and SeekProc serves the older calls.
Tcl_ChannelType builtinChannelType = {
    "builtin",    TCL_CHANNEL_VERSION_5, CloseProc, InputProc, OutputProc, SeekProc,
    nullptr,  // set option
    nullptr,  // get option
    WatchProc,    GetHandleProc,
    nullptr,  // close2
    nullptr,  // block mode
    nullptr,  // flush
    nullptr,  // handler
    WideSeekProc,
    nullptr,  // thread action
    nullptr,  // truncate
};

// The name is "builtin" plus eight hex digits of the content address. While that name is open,
// ".1", ".2" and so on are tried in turn, so a second open of the same file gets the ".1" name.
std::string UniqueName(const char *content) {
    char name[64];
    snprintf(name, sizeof name, "builtin%08x",
             static_cast<unsigned>(reinterpret_cast<uintptr_t>(content)));
    std::string unique = name;
    for (int n = 1; openNames.count(unique); n++) {
        unique = std::string(name) + "." + std::to_string(n);
    }
    return unique;
}

}  // namespace

Tcl_Channel Et_BuiltinOpen(Tcl_Interp *, const char *path) {
    int size = 0;
    const char *content = Et_LookupBuiltinFile(path, &size);
    if (content == nullptr) {
        return nullptr;
    }
    // Returns null when the path is not in the store or when allocation fails. The cursor starts
    // at 0, with no timer pending.
    auto *chan = new (std::nothrow) BuiltinChannel{content, size, 0, nullptr, nullptr, 0, {}};
    if (chan == nullptr) {
        return nullptr;
    }
    chan->name = UniqueName(content);
    // The name is reserved before the channel is created, so a later open of the same file picks a
    // different one.
    openNames.insert(chan->name);
    chan->channel = Tcl_CreateChannel(&builtinChannelType, chan->name.c_str(), chan, TCL_READABLE);
    return chan->channel;
}
