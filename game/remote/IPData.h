#pragma once
// The answer of the IP geolocation lookup: only "status" and "countryCode"
// matter; every other member is ignored.
#include <future>
#include <string>
#include <string_view>

struct IPData {
    // The answer is two flat members; anything nested deeper than this is
    // refused before it is parsed (as the property-list reader refuses), so
    // a hostile answer cannot cost time or stack in the parser.
    static constexpr int maxDepth = 64;

    std::string countryCode;
    std::string status;

    // Members are matched by name. A member that is missing or not a string
    // reads as empty, and text that is not a JSON object (or nests deeper than
    // maxDepth) gives the empty record, whose status is not "success", so a
    // broken answer decides nothing.
    static IPData fromJson(std::string_view text);
    // fromJson away from the frame (wn::runOffMainThread): an answer may be up to the request's size
    // cap, and the frame that receives it must not wait for the parse.
    static std::future<IPData> parseInBackground(std::string text);
};
