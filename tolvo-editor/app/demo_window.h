#pragma once
// The demo import of the editor: the demo read on a worker thread, what the frame loop does with it, the "Import
// demo" dialog drawn in the modal slot, and the opening of the arenas an import made.
#include "tolvo-editor/cli.h"
#include "tolvo-editor/imports/answer.h"
#include "tolvo-editor/imports/demo_start.h"

#include "base/json/value.h"
#include "base/result.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace editor::app {

struct App;

// A demo being read: the worker's answer (the demo or the sentence of its error), the name shown and the request.
struct DemoReading {
    imports::AnswerPtr<base::Result<cs2_demo::Demo, std::string>> answer;
    std::string name;
    std::optional<imports::DemoRequest> request;
};

// Starts reading the demo on its own thread and shows "Reading {}…" for 60 s.
void start_demo_import(App& app, const std::filesystem::path& demo, std::optional<imports::DemoRequest> request);
// The request of the command line in the import's terms.
imports::DemoRequest demo_request(const DemoImportRequest& request);

// Once a frame: takes the read demo when it came and opens the dialog, opens the zeduva or shows the failure.
void poll_demo_import(App& app);

// One frame of the "Import demo" dialog; clears `keep_open` when it closes.
void draw_demo_import(App& app, imports::DemoImportWindow& window, bool& keep_open);

// The arenas of the ticked rounds (what the dialog's import button makes).
std::vector<base::json::Value> import_ticked(const imports::DemoImportWindow& window);

// Opens the first of the arenas an import made. Signed out, the others are not kept: nothing of an import is saved
// without an account.
void open_imported_arenas(App& app, std::vector<base::json::Value> arenas);

// The dialog's size estimate line.
std::string size_estimate(const imports::DemoImportWindow& window);

} // namespace editor::app
