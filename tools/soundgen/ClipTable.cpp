/*
 * Turns a JSON description of sounds into a checked table and looks up its entries by name. Load()
 * reads the file and passes the text to Parse(), which takes the engine profiles first because
 * clips of kind engine are checked against them. The first problem ends the parse with no table
 * and a reason in error, so a caller gets a whole table or nothing.
 */
#include "tools/soundgen/ClipTable.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <set>
#include <sstream>

namespace soundgen {

// Parse() rejects a kind missing from this list, so a new kind has to be added here as well.
const std::vector<std::string>& KnownKinds() {
    static const std::vector<std::string> kinds = {
        "win",      "lose",      "crash",     "buy",        "countdown",  "pass_low",  "pass_high",
        "hit_bot",  "warning",   "fanfare",   "congrats",   "coin_count", "bell",      "click",
        "coin",     "diamond",   "whoosh",    "ratchet",    "jet_drop",   "buzz",      "error_buzz",
        "tick_loop", "music",    "skid",      "wind",       "drag_hard",  "drag_soft", "scratch",
        "bump",     "impact_hard", "impact_soft", "nitro",  "silence",    "engine"};
    return kinds;
}

const std::vector<std::string>& EngineLayers() {
    static const std::vector<std::string> layers = {"idle",     "low_on",  "low_off", "med_on",  "med_off",
                                                    "high_on",  "high_off", "maxrpm", "reverse"};
    return layers;
}

// Returns the first match, or null. The pointer leads into profiles, so it is lost when that list
// grows or the table goes away.
const EngineProfile* ClipTable::Profile(const std::string& name) const {
    for (const auto& p : profiles)
        if (p.name == name) return &p;
    return nullptr;
}

const ClipSpec* ClipTable::Find(const std::string& name) const {
    for (const auto& c : clips)
        if (c.name == name) return &c;
    return nullptr;
}

namespace {
// Letters are compared by range, not with isalnum(), so the locale has no say. Without dots and
// slashes a name can neither leave its folder nor bring its own extension.
bool SafeName(const std::string& n) {
    if (n.empty() || n.size() > 64) return false;
    return std::all_of(n.begin(), n.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
    });
}
bool Contains(const std::vector<std::string>& v, const std::string& s) {
    return std::find(v.begin(), v.end(), s) != v.end();
}
} // namespace

std::optional<ClipTable> ClipTable::Parse(const std::string& text, std::string& error) {
    using nlohmann::json;
    json doc = json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        error = "not a JSON object";
        return std::nullopt;
    }
    ClipTable t;
    try {
        t.sampleRate = doc.value("sampleRate", 44100);
        t.seed = doc.value("seed", 1ull);
        if (t.sampleRate < 8000 || t.sampleRate > 96000) {
            error = "sampleRate out of range";
            return std::nullopt;
        }
        for (const json& p : doc.value("engineProfiles", json::array())) {
            EngineProfile e;
            e.name = p.at("name").get<std::string>();
            e.cylinders = p.value("cylinders", 4);
            e.bodyHz = p.value("bodyHz", 180.0);
            e.formant1Hz = p.value("formant1Hz", 700.0);
            e.formant2Hz = p.value("formant2Hz", 2000.0);
            e.unevenness = p.value("unevenness", 0.1);
            if (e.cylinders < 1 || e.cylinders > 16 || !(e.unevenness >= 0 && e.unevenness <= 1)) {
                error = "engine profile " + e.name + ": bad cylinders or unevenness";
                return std::nullopt;
            }
            t.profiles.push_back(e);
        }
        std::set<std::string> seen;
        for (const json& c : doc.at("clips")) {
            ClipSpec s;
            s.name = c.at("name").get<std::string>();
            s.kind = c.at("kind").get<std::string>();
            s.length = c.at("length").get<double>();
            s.channels = c.value("channels", 1);
            s.loop = c.value("loop", false);
            // Any text other than 3d, a misspelling included, counts as not positional.
            s.positional = c.value("space", std::string("2d")) == "3d";
            s.profile = c.value("profile", std::string());
            s.layer = c.value("layer", std::string());
            s.interior = c.value("interior", false);
            s.refRpm = c.value("refRpm", 0.0);
            std::string where = "clip " + s.name + ": ";
            // The first failing test sets the message and skips the rest: a stereo 3d clip passes
            // the channel count and fails on the mono rule. Profile, layer and refRpm are tested
            // just for engine clips; other kinds store them unchecked.
            if (!SafeName(s.name)) error = "clip name \"" + s.name + "\" is not a plain file name";
            else if (!seen.insert(s.name).second) error = where + "listed twice";
            else if (!Contains(KnownKinds(), s.kind)) error = where + "unknown kind " + s.kind;
            else if (!(s.length > 0 && s.length <= 120)) error = where + "length must be in (0, 120] s";
            else if (s.channels != 1 && s.channels != 2) error = where + "channels must be 1 or 2";
            else if (s.positional && s.channels != 1) error = where + "positional clips must be mono";
            else if (s.kind == "engine" && (!t.Profile(s.profile) || !Contains(EngineLayers(), s.layer)))
                error = where + "unknown engine profile or layer";
            else if (s.kind == "engine" && !(s.refRpm >= 300 && s.refRpm <= 12000))
                error = where + "refRpm must be in 300..12000";
            // error doubles as the failure mark, so it must be empty when Parse() is called: text
            // left from an earlier call would reject the first clip.
            if (!error.empty()) return std::nullopt;
            t.clips.push_back(s);
        }
    } catch (const json::exception& e) {
        // at() throws on a missing key, and reading a value of the wrong type throws too; both end
        // here.
        error = e.what();
        return std::nullopt;
    }
    return t;
}

std::optional<ClipTable> ClipTable::Load(const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot read " + path;
        return std::nullopt;
    }
    std::stringstream ss;
    // An empty file gives an empty string, which Parse() refuses as not a JSON object.
    ss << in.rdbuf();
    return Parse(ss.str(), error);
}

} // namespace soundgen
