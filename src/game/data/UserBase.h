// The first layer of the player profile: account fields the game keeps but never sets.
#pragma once

#include <string>
#include <string_view>

#include "engine/platform/SaveNode.h"

namespace lurk {

class UserBase {
 public:
  static constexpr std::string_view SaveTypeName = "UserBase";
  virtual ~UserBase() = default;

  void WriteSave(SaveNode& record) const;
  void ReadSave(const SaveNode& record);

  std::string id;
  std::string email;
  std::string name;
};

}  // namespace lurk
