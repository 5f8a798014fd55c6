#pragma once

#include <cstddef>
#include <functional>
#include <vector>

namespace nesk::ui {

class Element;

// A long list's rows, all of one height, of which a frame builds only those near its view.
struct UniformRows {
  std::size_t count = 0;
  float row_height = 0;
  std::function<Element(std::size_t index)> render_row;
};

// The rows one frame built: [first, end) around the view, and the index of each row in the
// order of the list's children after its spacer (the focused row may lie outside that range).
struct BuiltRows {
  std::size_t first = 0;
  std::size_t end = 0;
  std::vector<std::size_t> indices;
};

}  // namespace nesk::ui
