/*
 * Loads the data folder from IndexedDB and writes it back in passes that never overlap. Mount
 * starts the load, whose answer comes back through dustwain_storage_loaded; after a successful
 * load, a change notice or a hidden tab calls RequestSave, a zero-delay timer leads to
 * dustwain_storage_start, and dustwain_storage_written closes the pass. The flags wanted,
 * scheduled and writing in the shared state carry a request through these steps.
 */
#include "engine/platform/web/BrowserStorage.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include "engine/core/Log.h"
#include "engine/core/StoredDataChanges.h"
#include "engine/platform/web/BrowserPage.h"

EM_JS(void, dustwain_storage_mount, (const char* folder), {
    var path = UTF8ToString(folder);
    var parts = path.split('/').filter(function(p) { return p.length > 0; });
    var at = '';
    for (var i = 0; i < parts.length; ++i) {
        at += '/' + parts[i];
        try { FS.mkdir(at); } catch (e) { /* already there */ }
    }
    try {
        FS.mount(IDBFS, {}, path);
    } catch (e) {
        console.warn('dustwain: no browser storage (' + e + '); progress lasts for this page only');
        Module.ccall('dustwain_storage_loaded', null, ['number'], [0]);
        return;
    }
    FS.syncfs(true, function(error) {
        if (error) console.warn('dustwain: the browser storage could not be read (' + error + ')');
        Module.ccall('dustwain_storage_loaded', null, ['number'], [error ? 0 : 1]);
    });
});

EM_JS(void, dustwain_storage_write, (), {
    FS.syncfs(false, function(error) {
        if (error) console.warn('dustwain: the browser storage could not be written (' + error + ')');
        Module.ccall('dustwain_storage_written', null, ['number'], [error ? 0 : 1]);
    });
});

EM_JS(void, dustwain_storage_later, (), {
    // Coalesces the requests of one frame into one write, after the frame.
    setTimeout(function() { Module.ccall('dustwain_storage_start', null, [], []); }, 0);
});

namespace Engine {
namespace {
struct StorageState {
    std::function<void(bool)> loaded;
    bool mounted = false;
    bool persistent = false;
    bool writing = false;
    bool wanted = false;
    bool scheduled = false;
    int saves = 0;
};
StorageState& State() {
    static auto* state = new StorageState();
    return *state;
}

EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* event, void*) {
    if (event->hidden) BrowserStorage::RequestSave();
    return EM_FALSE;
}
}  // namespace

void BrowserStorage::Mount(const std::string& folder, std::function<void(bool)> loaded) {
    StorageState& state = State();
    // Stored before the mount starts: if mounting throws, the script calls dustwain_storage_loaded
    // straight away, before Mount returns.
    state.loaded = std::move(loaded);
    state.mounted = true;
    dustwain_storage_mount(folder.c_str());
}

void BrowserStorage::RequestSave() {
    StorageState& state = State();
    // Stays false until the load succeeds, so a request made earlier is dropped and cannot write a
    // folder not yet filled over the stored one.
    if (!state.persistent) return;
    state.wanted = true;
    // Three requests in one frame set one timer. One made during a write only leaves wanted set,
    // and dustwain_storage_written asks again for it.
    if (state.writing || state.scheduled) return;
    state.scheduled = true;
    dustwain_storage_later();
}

bool BrowserStorage::Idle() {
    const StorageState& state = State();
    return !state.wanted && !state.writing && !state.scheduled;
}

int BrowserStorage::SavesCompleted() { return State().saves; }

}  // namespace Engine

extern "C" {

EMSCRIPTEN_KEEPALIVE void dustwain_storage_loaded(int ok) {
    Engine::StorageState& state = Engine::State();
    // Set before the callback below, so that code it runs can already request a save.
    state.persistent = ok != 0;
    if (state.persistent) {
        Engine::StoredDataChanges::Written().Add([] { Engine::BrowserStorage::RequestSave(); });
        emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, Engine::OnVisibility);
    }
    if (auto loaded = std::move(state.loaded)) loaded(state.persistent);
}

EMSCRIPTEN_KEEPALIVE void dustwain_storage_start() {
    Engine::StorageState& state = Engine::State();
    state.scheduled = false;
    if (state.writing || !state.wanted) return;
    // Cleared before the write begins: a change made while it runs sets it again and so gets a
    // write of its own.
    state.wanted = false;
    state.writing = true;
    dustwain_storage_write();
}

EMSCRIPTEN_KEEPALIVE void dustwain_storage_written(int ok) {
    Engine::StorageState& state = Engine::State();
    // Cleared first, or the RequestSave at the end would see a write in progress and set no timer.
    state.writing = false;
    if (ok) {
        ++state.saves;
        Engine::BrowserPage::Report("stored", std::to_string(state.saves));
    } else {
        Engine::Log::Warning("the browser storage could not be written; trying again with the next change");
    }
    if (state.wanted) Engine::BrowserStorage::RequestSave();
}

}  // extern "C"
