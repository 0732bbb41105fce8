#pragma once

// A laid-out diagram written as a PDF (a page for each page) or an SVG (the pages one under
// the other), rendered in memory and then written through the one safe writer: the old file
// stays unless the whole new one is in place.

#include "diagrams/DiagramLayout.h"

#include <string>

namespace diagrams {

// False with the reason in `error` ("No space left on device").
bool WritePdf(const Layout& layout, const std::string& title, const std::string& path,
              std::string& error);
bool WriteSvg(const Layout& layout, const std::string& title, const std::string& path,
              std::string& error);

} // namespace diagrams
