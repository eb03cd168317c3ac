#pragma once
// The prompt that stands in for the window while no CS2 install is known: why the folder is needed, the last
// notice of the search, and three ways on. It only reports the choice; the frame carries it out after drawing.
#include <string>

namespace editor::ui {

struct Cs2Prompt {
    std::string notice;     // shown in red when not empty
    bool can_pick = false;  // the system offers a folder picker
    bool choose_folder = false;
    bool search_again = false;
    bool continue_without = false;
};

void cs2_prompt_body(Cs2Prompt& prompt);
void cs2_prompt_buttons(Cs2Prompt& prompt);
// "Continue without CS2", the small grey button with its hover text.
void continue_without_cs2(bool& continue_flag);

} // namespace editor::ui
