// Profile and item texts are empty when they hold nothing; the save file stores those as none
// (null), the way a record that never had the text looks.
#pragma once

#include <string>

#include "engine/platform/SaveNode.h"

namespace lurk {

inline void PutText(SaveNode& record, std::string name, const std::string& text) {
  if (text.empty()) {
    record.Add(std::move(name), SaveNode::MakeNull());
  } else {
    record.Put(std::move(name), text);
  }
}

}  // namespace lurk
