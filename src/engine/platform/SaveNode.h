// One node of a saved record graph: null, bool, integer, float, text, list or record. A record
// carries its type name and its fields by name, in the order they were added; the save file
// (SaveFile.h) stores exactly this shape. Game records describe themselves with
//   static constexpr std::string_view SaveTypeName = "StageData";
//   void WriteSave(SaveNode& record) const;   // record.Put("name", name); ...
//   void ReadSave(const SaveNode& record);    // record.Get("name", name); ...
// so nested records, lists of records and base-class fields compose by calling each other.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace lurk {

// Raised by the strict readers when a stored value has the wrong shape.
class SaveFormatError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class SaveNode;

// Save-file bytes written as a record's fields are put, with no graph in between (SaveFile.cpp
// holds the encoding; SaveFile::EncodeRecord makes the same bytes as encoding the graph would).
class SaveStream {
 public:
  explicit SaveStream(std::vector<std::uint8_t>& out) : out_(out) {}
  void Key(std::string_view name);
  void Value(const SaveNode& value);
  void Null();
  void ListHead(std::size_t count);
  // Opens a record; answers where its field count goes, given to EndRecord once it is known.
  std::size_t BeginRecord(std::string_view typeName);
  void EndRecord(std::size_t countAt, std::size_t fields);

 private:
  std::vector<std::uint8_t>& out_;
};

// A game record that can be written to and read from a SaveNode record.
template <typename T>
concept SaveRecord = requires(const T& c, T& m, SaveNode& out, const SaveNode& in) {
  { T::SaveTypeName } -> std::convertible_to<std::string_view>;
  c.WriteSave(out);
  m.ReadSave(in);
};

class SaveNode {
 public:
  enum class Kind : std::uint8_t { Null, Bool, Int, Float, String, List, Record };
  using Field = std::pair<std::string, SaveNode>;

  SaveNode() = default;
  static SaveNode MakeNull() { return SaveNode(); }
  static SaveNode MakeBool(bool v);
  static SaveNode MakeInt(std::int64_t v);
  static SaveNode MakeFloat(double v);
  static SaveNode MakeString(std::string v);
  static SaveNode MakeList();
  static SaveNode MakeRecord(std::string typeName);

  Kind GetKind() const { return kind_; }
  bool IsNull() const { return kind_ == Kind::Null; }
  bool IsRecord() const { return kind_ == Kind::Record; }
  bool IsList() const { return kind_ == Kind::List; }
  static const char* KindName(Kind kind);

  // Scalars. The lenient readers answer the fallback for another kind; an integer reads as a
  // float and a float with no fraction reads as an integer.
  bool AsBool(bool fallback = false) const;
  std::int64_t AsInt(std::int64_t fallback = 0) const;
  double AsFloat(double fallback = 0.0) const;
  const std::string* AsString() const;  // nullptr unless a string

  // Records. The type name of a record read from JSON is empty.
  const std::string& TypeName() const { return text_; }
  const std::vector<Field>& Fields() const { return fields_; }
  const SaveNode* Find(std::string_view name) const;  // first field of that name, or nullptr
  // Appends a field, returns the stored value (a streaming record keeps nothing and answers itself).
  SaveNode& Add(std::string name, SaveNode value);

  // Lists.
  const std::vector<SaveNode>& Items() const { return items_; }
  SaveNode& Push(SaveNode value);

  bool operator==(const SaveNode& other) const;

  // ---- Writing fields of a record (declaration order = call order) ----
  void Put(std::string name, bool v) { Add(std::move(name), MakeBool(v)); }
  void Put(std::string name, std::int32_t v) { Add(std::move(name), MakeInt(v)); }
  void Put(std::string name, std::int64_t v) { Add(std::move(name), MakeInt(v)); }
  void Put(std::string name, float v) { Add(std::move(name), MakeFloat(v)); }
  void Put(std::string name, double v) { Add(std::move(name), MakeFloat(v)); }
  void Put(std::string name, const char* v) { Add(std::move(name), v ? MakeString(v) : MakeNull()); }
  void Put(std::string name, const std::string& v) { Add(std::move(name), MakeString(v)); }
  // A string that may be none (null).
  void Put(std::string name, const std::optional<std::string>& v) {
    Add(std::move(name), v ? MakeString(*v) : MakeNull());
  }
  template <typename E>
  requires std::is_enum_v<E>
  void Put(std::string name, E v) { Add(std::move(name), MakeInt(static_cast<std::int64_t>(v))); }
  template <SaveRecord T>
  void Put(std::string name, const T& record) {
    if (stream_ != nullptr) {
      StreamKey(name);
      Stream(*stream_, record);
      return;
    }
    Add(std::move(name), FromRecord(record));
  }
  template <SaveRecord T>
  void Put(std::string name, const std::shared_ptr<T>& record) {
    if (stream_ != nullptr) {
      StreamKey(name);
      StreamItem(*stream_, record);
      return;
    }
    Add(std::move(name), record ? FromRecord(*record) : MakeNull());
  }
  template <SaveRecord T>
  void Put(std::string name, const std::unique_ptr<T>& record) {
    if (stream_ != nullptr) {
      StreamKey(name);
      StreamItem(*stream_, record);
      return;
    }
    Add(std::move(name), record ? FromRecord(*record) : MakeNull());
  }
  template <typename T>
  void Put(std::string name, const std::vector<T>& list) {
    if (stream_ != nullptr) {
      StreamKey(name);
      stream_->ListHead(list.size());
      for (const auto& item : list) StreamItem(*stream_, item);
      return;
    }
    SaveNode node = MakeList();
    for (const auto& item : list) node.Push(Wrap(item));
    Add(std::move(name), std::move(node));
  }

  // ---- Reading fields of a record ----
  // A missing field leaves `out` unchanged (older saves keep the defaults) and answers false.
  // A field of the wrong kind, or a number that does not fit, raises SaveFormatError.
  bool Get(std::string_view name, bool& out) const;
  bool Get(std::string_view name, std::int32_t& out) const;
  bool Get(std::string_view name, std::int64_t& out) const;
  bool Get(std::string_view name, float& out) const;
  bool Get(std::string_view name, double& out) const;
  bool Get(std::string_view name, std::string& out) const;  // null reads as ""
  bool Get(std::string_view name, std::optional<std::string>& out) const;
  template <typename E>
  requires std::is_enum_v<E>
  bool Get(std::string_view name, E& out) const {
    std::int64_t v = static_cast<std::int64_t>(out);
    if (!Get(name, v)) return false;
    out = static_cast<E>(v);
    return true;
  }
  template <SaveRecord T>
  bool Get(std::string_view name, T& out) const {
    const SaveNode* f = Find(name);
    if (!f || f->IsNull()) return false;
    f->ReadInto(out, name);
    return true;
  }
  template <SaveRecord T>
  bool Get(std::string_view name, std::shared_ptr<T>& out) const {
    const SaveNode* f = Find(name);
    if (!f) return false;
    if (f->IsNull()) {
      out.reset();
      return true;
    }
    auto made = std::make_shared<T>();
    f->ReadInto(*made, name);
    out = std::move(made);
    return true;
  }
  template <typename T>
  bool Get(std::string_view name, std::vector<T>& out) const {
    const SaveNode* f = Find(name);
    if (!f) return false;
    if (f->IsNull()) {
      out.clear();
      return true;
    }
    if (!f->IsList()) ThrowKind(name, "list", *f);
    std::vector<T> items;
    items.reserve(f->items_.size());
    for (const SaveNode& item : f->items_) items.push_back(Unwrap<T>(item, name));
    out = std::move(items);
    return true;
  }

  // Whole records.
  template <SaveRecord T>
  static SaveNode FromRecord(const T& record) {
    SaveNode node = MakeRecord(std::string(T::SaveTypeName));
    record.WriteSave(node);
    return node;
  }
  // The record written straight into `stream`, as FromRecord and encoding would write it.
  template <SaveRecord T>
  static void Stream(SaveStream& stream, const T& record) {
    const std::size_t countAt = stream.BeginRecord(T::SaveTypeName);
    SaveNode node = MakeRecord({});
    node.stream_ = &stream;
    record.WriteSave(node);
    stream.EndRecord(countAt, node.streamed_);
  }
  // Requires a record whose type name is T's (or empty, for records read from JSON).
  template <SaveRecord T>
  void ReadInto(T& out, std::string_view what = "record") const {
    if (!IsRecord()) ThrowKind(what, "record", *this);
    if (!text_.empty() && text_ != T::SaveTypeName) ThrowType(what, T::SaveTypeName, text_);
    out.ReadSave(*this);
  }

  [[noreturn]] static void ThrowKind(std::string_view field, std::string_view expected,
                                     const SaveNode& found);
  [[noreturn]] static void ThrowType(std::string_view field, std::string_view expected,
                                     std::string_view found);

 private:
  template <typename T>
  static SaveNode Wrap(const T& item) {
    if constexpr (SaveRecord<T>) {
      return FromRecord(item);
    } else if constexpr (requires { item.get(); }) {
      return item ? FromRecord(*item) : MakeNull();
    } else {
      SaveNode holder = MakeRecord("");
      holder.Put("", item);
      return std::move(holder.fields_.front().second);
    }
  }
  void StreamKey(std::string_view name) {
    stream_->Key(name);
    ++streamed_;
  }
  template <typename T>
  static void StreamItem(SaveStream& stream, const T& item) {
    if constexpr (SaveRecord<T>) {
      Stream(stream, item);
    } else if constexpr (requires { item.get(); }) {
      if (item) {
        Stream(stream, *item);
      } else {
        stream.Null();
      }
    } else {
      stream.Value(Wrap(item));
    }
  }
  template <typename T>
  static T Unwrap(const SaveNode& item, std::string_view name) {
    if constexpr (SaveRecord<T>) {
      T value{};
      item.ReadInto(value, name);
      return value;
    } else if constexpr (requires { typename T::element_type; }) {
      if (item.IsNull()) return T{};
      auto value = std::make_shared<typename T::element_type>();
      item.ReadInto(*value, name);
      return T(std::move(value));
    } else {
      SaveNode holder = MakeRecord("");
      holder.Add(std::string(name), item);
      T value{};
      holder.Get(name, value);
      return value;
    }
  }

  Kind kind_ = Kind::Null;
  bool bool_ = false;
  std::int64_t int_ = 0;
  double float_ = 0.0;
  std::string text_;  // string value, or the type name of a record
  std::vector<Field> fields_;
  std::vector<SaveNode> items_;
  // Set while a record streams its fields into save-file bytes (Stream); they are not kept.
  SaveStream* stream_ = nullptr;
  std::size_t streamed_ = 0;
};

}  // namespace lurk
