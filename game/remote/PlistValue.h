#pragma once
// One value of a property list: a string, an integer, a real, a boolean, a
// nested dictionary or a list of values.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class PlistReader;

class PlistValue {
  public:
    enum class Kind { String, Integer, Real, Boolean, Dict, Array };

    PlistValue() = default; // the empty string
    static PlistValue fromString(std::string s);
    static PlistValue fromInteger(std::int32_t i);
    static PlistValue fromReal(float f);
    static PlistValue fromBoolean(bool b);
    static PlistValue fromDict(PlistReader dict);
    static PlistValue fromArray(std::vector<PlistValue> items);

    Kind kind() const { return kind_; }
    bool is(Kind k) const { return kind_ == k; }

    // Each accessor returns null when the value is of another kind, so callers
    // can reject a document with a wrong element type instead of misreading it.
    const std::string* asString() const { return kind_ == Kind::String ? &string_ : nullptr; }
    const std::int32_t* asInteger() const { return kind_ == Kind::Integer ? &integer_ : nullptr; }
    const float* asReal() const { return kind_ == Kind::Real ? &real_ : nullptr; }
    const bool* asBoolean() const { return kind_ == Kind::Boolean ? &boolean_ : nullptr; }
    const PlistReader* asDict() const { return kind_ == Kind::Dict ? dict_.get() : nullptr; }
    const std::vector<PlistValue>* asArray() const { return kind_ == Kind::Array ? &array_ : nullptr; }

  private:
    Kind kind_ = Kind::String;
    std::string string_;
    std::int32_t integer_ = 0;
    float real_ = 0;
    bool boolean_ = false;
    // A parsed dictionary never changes, so copies of a value share it.
    std::shared_ptr<const PlistReader> dict_;
    std::vector<PlistValue> array_;
};
