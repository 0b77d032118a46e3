/*
 * Holds one value of a save graph and converts it, with checks, into the types that record fields
 * use. The kind tag decides which member counts, and the Make functions set the two together.
 * Reading by name goes through Find and then a Get overload: a missing field answers false and
 * leaves the target alone, so defaults survive, while a field of the wrong shape throws
 * SaveFormatError. When a stream is attached, Add writes to it instead of storing the field.
 */
#include "engine/platform/SaveNode.h"

#include <fmt/format.h>

#include <cmath>
#include <limits>

namespace lurk {

SaveNode SaveNode::MakeBool(bool v) {
  SaveNode n;
  n.kind_ = Kind::Bool;
  n.bool_ = v;
  return n;
}
SaveNode SaveNode::MakeInt(std::int64_t v) {
  SaveNode n;
  n.kind_ = Kind::Int;
  n.int_ = v;
  return n;
}
SaveNode SaveNode::MakeFloat(double v) {
  SaveNode n;
  n.kind_ = Kind::Float;
  n.float_ = v;
  return n;
}
SaveNode SaveNode::MakeString(std::string v) {
  SaveNode n;
  n.kind_ = Kind::String;
  n.text_ = std::move(v);
  return n;
}
SaveNode SaveNode::MakeList() {
  SaveNode n;
  n.kind_ = Kind::List;
  return n;
}
// The type name shares text_ with string values, so the kind has to be checked before text_ is
// read as either.
SaveNode SaveNode::MakeRecord(std::string typeName) {
  SaveNode n;
  n.kind_ = Kind::Record;
  n.text_ = std::move(typeName);
  return n;
}

const char* SaveNode::KindName(Kind kind) {
  switch (kind) {
    case Kind::Null: return "null";
    case Kind::Bool: return "bool";
    case Kind::Int: return "int";
    case Kind::Float: return "float";
    case Kind::String: return "string";
    case Kind::List: return "list";
    case Kind::Record: return "record";
  }
  return "?";
}

bool SaveNode::AsBool(bool fallback) const { return kind_ == Kind::Bool ? bool_ : fallback; }

std::int64_t SaveNode::AsInt(std::int64_t fallback) const {
  if (kind_ == Kind::Int) return int_;
  if (kind_ == Kind::Float && std::isfinite(float_) && std::trunc(float_) == float_ &&
      float_ >= -9.2233720368547758e18 && float_ < 9.2233720368547758e18) {
    return static_cast<std::int64_t>(float_);
  }
  return fallback;
}

// Integers beyond 2^53 may be rounded here, as a double has 53 bits of precision.
double SaveNode::AsFloat(double fallback) const {
  if (kind_ == Kind::Float) return float_;
  if (kind_ == Kind::Int) return static_cast<double>(int_);
  return fallback;
}

const std::string* SaveNode::AsString() const { return kind_ == Kind::String ? &text_ : nullptr; }

// Searches in stored order, so the first of several equal names wins. Null means there is no such
// field, which differs from a field whose kind is Null.
const SaveNode* SaveNode::Find(std::string_view name) const {
  for (const Field& f : fields_) {
    if (f.first == name) return &f.second;
  }
  return nullptr;
}

SaveNode& SaveNode::Add(std::string name, SaveNode value) {
  // In stream mode nothing is kept: name and value go out at once, and the node returned is this
  // one, not the added value.
  if (stream_ != nullptr) {
    StreamKey(name);
    stream_->Value(value);
    return *this;
  }
  fields_.emplace_back(std::move(name), std::move(value));
  return fields_.back().second;
}

SaveNode& SaveNode::Push(SaveNode value) {
  items_.push_back(std::move(value));
  return items_.back();
}

// Field order matters for records. Two NaNs count as equal, unlike with plain ==, so a graph
// holding one still equals its reloaded copy.
bool SaveNode::operator==(const SaveNode& o) const {
  if (kind_ != o.kind_) return false;
  switch (kind_) {
    case Kind::Null: return true;
    case Kind::Bool: return bool_ == o.bool_;
    case Kind::Int: return int_ == o.int_;
    case Kind::Float: return float_ == o.float_ || (std::isnan(float_) && std::isnan(o.float_));
    case Kind::String: return text_ == o.text_;
    case Kind::List: return items_ == o.items_;
    case Kind::Record: return text_ == o.text_ && fields_ == o.fields_;
  }
  return false;
}

void SaveNode::ThrowKind(std::string_view field, std::string_view expected, const SaveNode& found) {
  throw SaveFormatError(
      fmt::format("field '{}': expected {}, found {}", field, expected, KindName(found.kind_)));
}

void SaveNode::ThrowType(std::string_view field, std::string_view expected, std::string_view found) {
  throw SaveFormatError(fmt::format("field '{}': expected a {} record, found {}", field, expected, found));
}

namespace {

// Shared by both integer overloads; throws for a wrong kind, for a float with a fraction, and for
// a value outside lo to hi.
std::int64_t ReadInteger(std::string_view name, const SaveNode& f, std::int64_t lo, std::int64_t hi) {
  const bool integral = f.GetKind() == SaveNode::Kind::Int || f.GetKind() == SaveNode::Kind::Float;
  constexpr std::int64_t kNone = std::numeric_limits<std::int64_t>::min();
  const std::int64_t v = integral ? f.AsInt(kNone) : kNone;
  // kNone doubles as the mark for a failed float conversion. A stored Int with that same value is
  // genuine, so the mark counts only for floats.
  if (!integral || (v == kNone && f.GetKind() == SaveNode::Kind::Float)) SaveNode::ThrowKind(name, "int", f);
  if (v < lo || v > hi) throw SaveFormatError(fmt::format("field '{}': {} is out of range", name, v));
  return v;
}

}  // namespace

bool SaveNode::Get(std::string_view name, bool& out) const {
  const SaveNode* f = Find(name);
  if (!f) return false;
  if (f->kind_ != Kind::Bool) ThrowKind(name, "bool", *f);
  out = f->bool_;
  return true;
}

bool SaveNode::Get(std::string_view name, std::int32_t& out) const {
  const SaveNode* f = Find(name);
  if (!f) return false;
  // The range check has already run, so this cast cannot lose anything: 3000000000 throws instead
  // of wrapping.
  out = static_cast<std::int32_t>(ReadInteger(name, *f, std::numeric_limits<std::int32_t>::min(),
                                              std::numeric_limits<std::int32_t>::max()));
  return true;
}

bool SaveNode::Get(std::string_view name, std::int64_t& out) const {
  const SaveNode* f = Find(name);
  if (!f) return false;
  out = ReadInteger(name, *f, std::numeric_limits<std::int64_t>::min(),
                    std::numeric_limits<std::int64_t>::max());
  return true;
}

bool SaveNode::Get(std::string_view name, float& out) const {
  // Goes through the double overload, which also accepts integers; the result is rounded to float
  // precision.
  double v = out;
  if (!Get(name, v)) return false;
  out = static_cast<float>(v);
  return true;
}

bool SaveNode::Get(std::string_view name, double& out) const {
  const SaveNode* f = Find(name);
  if (!f) return false;
  if (f->kind_ != Kind::Float && f->kind_ != Kind::Int) ThrowKind(name, "float", *f);
  out = f->AsFloat();
  return true;
}

bool SaveNode::Get(std::string_view name, std::string& out) const {
  const SaveNode* f = Find(name);
  if (!f) return false;
  // A stored null reads as an empty string and counts as found; the optional overload below keeps
  // the two apart.
  if (f->kind_ == Kind::Null) {
    out.clear();
    return true;
  }
  if (f->kind_ != Kind::String) ThrowKind(name, "string", *f);
  out = f->text_;
  return true;
}

bool SaveNode::Get(std::string_view name, std::optional<std::string>& out) const {
  const SaveNode* f = Find(name);
  if (!f) return false;
  // Null empties the optional and answers true, whereas a missing field answers false and leaves
  // it unchanged.
  if (f->kind_ == Kind::Null) {
    out.reset();
    return true;
  }
  if (f->kind_ != Kind::String) ThrowKind(name, "string", *f);
  out = f->text_;
  return true;
}

}  // namespace lurk
