/*
 * Reads the save file into a node graph, copies that graph with type names added, and prints the
 * copy as JSON. The file itself is only read.
 */
#include "game/data/SaveDump.h"

#include "engine/platform/SaveFile.h"
#include "engine/platform/SaveNodeJson.h"
#include "game/data/DataManager.h"
#include "game/data/FileExtend.h"

namespace lurk {

namespace {
// The same graph with each record's type name as its first field, "$type".
SaveNode WithTypeNames(const SaveNode& node) {
  // Lists and records are rebuilt recursively, so records nested in lists get their type names
  // too; any other value is returned unchanged.
  if (node.IsList()) {
    SaveNode list = SaveNode::MakeList();
    for (const SaveNode& item : node.Items()) list.Push(WithTypeNames(item));
    return list;
  }
  if (!node.IsRecord()) return node;
  SaveNode record = SaveNode::MakeRecord(node.TypeName());
  // Added before the fields so that it comes first: the root starts with "$type": "GameData".
  // Records without a type name get none.
  if (!node.TypeName().empty()) record.Add("$type", SaveNode::MakeString(node.TypeName()));
  for (const auto& [name, value] : node.Fields()) record.Add(name, WithTypeNames(value));
  return record;
}
}  // namespace

bool SaveDump::Dump(std::string& text, std::string& error) {
  const std::string path = FileExtend::DataFilePath(std::string(DataManager::GameDataName));
  if (path.empty() || !SaveFileIo::Exists(path)) {
    error = "no save file at " + path;
    return false;
  }
  std::string reason;
  const auto root = SaveFile::Read(path, GameData::SaveTypeName, reason);
  if (!root) {
    error = "cannot read " + path + ": " + reason;
    return false;
  }
  // Reached only after a successful read, so on failure `text` keeps what the caller had in it.
  text = SaveNodeJson::ToText(WithTypeNames(*root), 4);
  return true;
}

}  // namespace lurk
