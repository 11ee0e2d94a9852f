/*
 * Builds property-list values: each factory sets the kind tag together with the one field that
 * belongs to it, since the accessors go by the tag alone.
 */
#include "game/remote/PlistValue.h"

#include "game/remote/PlistReader.h"

PlistValue PlistValue::fromString(std::string s) {
    PlistValue v;
    v.kind_ = Kind::String;
    v.string_ = std::move(s);
    return v;
}

PlistValue PlistValue::fromInteger(std::int32_t i) {
    PlistValue v;
    v.kind_ = Kind::Integer;
    v.integer_ = i;
    return v;
}

PlistValue PlistValue::fromReal(float f) {
    PlistValue v;
    v.kind_ = Kind::Real;
    v.real_ = f;
    return v;
}

PlistValue PlistValue::fromBoolean(bool b) {
    PlistValue v;
    v.kind_ = Kind::Boolean;
    v.boolean_ = b;
    return v;
}

PlistValue PlistValue::fromDict(PlistReader dict) {
    PlistValue v;
    v.kind_ = Kind::Dict;
    // Needs the complete PlistReader type, which the header can only declare ahead because
    // PlistReader.h includes PlistValue.h.
    v.dict_ = std::make_shared<const PlistReader>(std::move(dict));
    return v;
}

PlistValue PlistValue::fromArray(std::vector<PlistValue> items) {
    PlistValue v;
    v.kind_ = Kind::Array;
    v.array_ = std::move(items);
    return v;
}
