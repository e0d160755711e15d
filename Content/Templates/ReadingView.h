#pragma once

namespace Engine { class Template; }

namespace Content {

// The letter's reading view: a sheet of paper over the screen with the text and a close
// button. One template for the process, built anew for every copy.
const Engine::Template& ReadingViewTemplate();

} // namespace Content
