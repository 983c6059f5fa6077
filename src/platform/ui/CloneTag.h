#pragma once
// Marks the constructor that makes a new member of a control array as a copy of an existing one
// (the toolkit's Load of an array element at run time).
namespace ui {

struct CloneTag {};

} // namespace ui
