// The reader of our JSON skeleton format (docs/skeleton.md). Every problem becomes one
// SkeletonDataError naming the source, the JSON path (a JSON pointer) and what was expected.
#include <fmt/format.h>
#include <cfloat>
#include <cmath>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "engine/json/Json.h"
#include "engine/skeleton/SkeletonData.h"

namespace engine {

namespace {

using Json = nlohmann::json;

// Words a found value for the end of an error message. Scalars are quoted, while objects and
// arrays are only named, so a large subtree never ends up in the message.
std::string Describe(const Json& v) {
    switch (v.type()) {
        case Json::value_t::null:
            return "null";
        case Json::value_t::boolean:
            return v.get<bool>() ? "true" : "false";
        case Json::value_t::string: {
            std::string s = v.get<std::string>();
            // Long strings are cut to their first 40 bytes to keep the message short.
            if (s.size() > 40)
                s = s.substr(0, 40) + "...";
            return fmt::format("the string \"{}\"", s);
        }
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned:
        case Json::value_t::number_float:
            // dump() writes the number in JSON form, so one method serves the integer, unsigned
            // and floating kinds.
            return fmt::format("the number {}", v.dump());
        case Json::value_t::object:
            return "an object";
        case Json::value_t::array:
            return "an array";
        default:
            return "a value of another kind";
    }
}

// A JSON pointer segment: "~" and "/" escaped.
std::string Segment(std::string_view key) {
    // Escaping one character at a time keeps the "~" of an inserted "~1" from being escaped again:
    // "a/b~c" becomes "a~1b~0c".
    std::string out;
    for (char c : key) {
        if (c == '~')
            out += "~0";
        else if (c == '/')
            out += "~1";
        else
            out += c;
    }
    return out;
}

// Walks the parsed document and fills a SkeletonData. The small helpers check one value each and
// end in Fail on a mismatch, so the section methods below can use what they return without further
// tests. The only state is the source label; paths are passed down as arguments and grow by one
// segment per level.
struct Reader {
    std::string source;

    // Because this never returns, callers dereference a pointer or use an index right after the
    // check that calls it. `found` is null where there is no offending value to show, as for a
    // missing member. A typical message is "hero.json: at /bones/2/x: expected a finite number,
    // found null".
    [[noreturn]] void Fail(const std::string& path, std::string_view expected,
                           const Json* found) const {
        std::string msg = fmt::format("{}: at {}: expected {}", source,
                                      path.empty() ? std::string("/") : path, expected);
        if (found != nullptr)
            msg += fmt::format(", found {}", Describe(*found));
        throw SkeletonDataError(msg);
    }

    // Requires an object whose members are all in `known`, then hands the same object back so that
    // the call can initialise a reference. Refusing unknown members turns a misspelt "rotaton"
    // into an error instead of a silent default.
    const Json& Object(const Json& v, const std::string& path, std::string_view what,
                       std::initializer_list<std::string_view> known) const {
        if (!v.is_object())
            Fail(path, what, &v);
        for (const auto& [key, value] : v.items()) {
            bool ok = false;
            for (std::string_view k : known)
                ok = ok || key == k;
            if (!ok) {
                std::string names;
                for (std::string_view k : known)
                    names += (names.empty() ? "" : ", ") + std::string(k);
                // The path points at the unknown member itself, and the message lists the names
                // allowed there.
                Fail(path + "/" + Segment(key), fmt::format("one of the members {}", names),
                     nullptr);
            }
        }
        return v;
    }

    const Json& Array(const Json& v, const std::string& path, std::string_view what) const {
        if (!v.is_array())
            Fail(path, what, &v);
        return v;
    }

    // Null means the member is absent. A member written as JSON null yields a non-null pointer, so
    // it fails the caller's type check instead of taking the default. The pointer refers into
    // `obj` and must not outlive it.
    const Json* Member(const Json& obj, std::string_view key) const {
        auto it = obj.find(key);
        return it == obj.end() ? nullptr : &*it;
    }

    // Reads a required, non-empty string. Missing, of another type and empty all fail with the
    // same expectation, but only the last two show what was found.
    std::string Name(const Json& obj, const std::string& path, std::string_view key,
                     std::string_view what) const {
        const Json* v = Member(obj, key);
        const std::string p = path + "/" + Segment(key);
        if (v == nullptr)
            Fail(p, what, nullptr);
        if (!v->is_string() || v->get_ref<const std::string&>().empty())
            Fail(p, what, v);
        return v->get<std::string>();
    }

    // An absent member and an empty string give the same result, so callers cannot tell them
    // apart; a value of another type still fails.
    std::string OptionalText(const Json& obj, const std::string& path, std::string_view key) const {
        const Json* v = Member(obj, key);
        if (v == nullptr)
            return {};
        if (!v->is_string())
            Fail(path + "/" + Segment(key), "a string", v);
        return v->get<std::string>();
    }

    // Reads a number as float, taking `fallback` only when the member is absent and not required.
    // The fallback itself is not checked against the range rules.
    float Number(const Json& obj, const std::string& path, std::string_view key, float fallback,
                 bool required = false, bool nonNegative = false) const {
        const Json* v = Member(obj, key);
        const std::string p = path + "/" + Segment(key);
        const char* what = nonNegative ? "a finite number of 0 or more" : "a finite number";
        if (v == nullptr) {
            if (required)
                Fail(p, what, nullptr);
            return fallback;
        }
        if (!v->is_number())
            Fail(p, what, v);
        const double d = v->get<double>();
        // The range is tested as double, before the narrowing: 1e39 is finite as a double but does
        // not fit a float. Infinities and NaN are refused here too, so the data never holds them.
        if (!std::isfinite(d) || std::abs(d) > FLT_MAX || (nonNegative && d < 0.0))
            Fail(p, what, v);
        return static_cast<float>(d);
    }

    // Reads six or eight hex digits in either letter case, with an optional leading "#". Short
    // forms such as "fff" are refused.
    Color ColorOf(const Json& obj, const std::string& path, std::string_view key, Color fallback,
                  bool required = false) const {
        const Json* v = Member(obj, key);
        const std::string p = path + "/" + Segment(key);
        constexpr std::string_view what = "a colour \"rrggbb\" or \"rrggbbaa\" in hexadecimal";
        if (v == nullptr) {
            if (required)
                Fail(p, what, nullptr);
            return fallback;
        }
        if (!v->is_string())
            Fail(p, what, v);
        // The view points into the string held by the JSON value, so dropping the "#" copies
        // nothing and leaves the document unchanged.
        std::string_view s = v->get_ref<const std::string&>();
        if (!s.empty() && s.front() == '#')
            s.remove_prefix(1);
        if (s.size() != 6 && s.size() != 8)
            Fail(p, what, v);
        // Alpha starts at 1 and keeps that value when only six digits are given.
        float channels[4] = {1.f, 1.f, 1.f, 1.f};
        // The length is 6 or 8 here, so stepping by two always leaves a full pair to read.
        for (std::size_t i = 0; i < s.size(); i += 2) {
            int value = 0;
            for (std::size_t j = i; j < i + 2; ++j) {
                const char c = s[j];
                int digit = 0;
                if (c >= '0' && c <= '9')
                    digit = c - '0';
                else if (c >= 'a' && c <= 'f')
                    digit = c - 'a' + 10;
                else if (c >= 'A' && c <= 'F')
                    digit = c - 'A' + 10;
                else
                    Fail(p, what, v);
                // "80" becomes 8, then 8 * 16 + 0 = 128.
                value = value * 16 + digit;
            }
            // Dividing by 255 maps "ff" to exactly 1; "80" gives about 0.502.
            channels[i / 2] = static_cast<float>(value) / 255.f;
        }
        return {channels[0], channels[1], channels[2], channels[3]};
    }

    // Reads the one required section; an empty array is accepted, a missing one is not. It has to
    // run first, because slots and animations look their bones up by name in `data`.
    void Bones(const Json& root, SkeletonData& data) const {
        const Json* list = Member(root, "bones");
        if (list == nullptr)
            Fail("/bones", "an array of bones", nullptr);
        Array(*list, "/bones", "an array of bones");
        std::set<std::string> names;
        for (std::size_t i = 0; i < list->size(); ++i) {
            const std::string p = fmt::format("/bones/{}", i);
            const Json& b =
                Object((*list)[i], p, "a bone object",
                       {"name", "parent", "x", "y", "rotation", "scaleX", "scaleY", "color"});
            BoneData bone;
            bone.name = Name(b, p, "name", "a bone name (a non-empty string)");
            // Names must be unique because later lookups go by name and return the first match.
            if (!names.insert(bone.name).second)
                Fail(p + "/name", "a bone name not used before", Member(b, "name"));
            if (const Json* parent = Member(b, "parent")) {
                constexpr std::string_view what = "the name of an earlier bone";
                if (!parent->is_string())
                    Fail(p + "/parent", what, parent);
                // The current bone is not in `data` yet, so a parent that is the bone itself or
                // comes later in the list is not found and fails. This also satisfies AddBone's
                // rule that parents come first.
                bone.parent = data.FindBoneIndex(parent->get_ref<const std::string&>());
                if (bone.parent < 0)
                    Fail(p + "/parent", what, parent);
            }
            bone.x = Number(b, p, "x", 0.f);
            bone.y = Number(b, p, "y", 0.f);
            bone.rotation = Number(b, p, "rotation", 0.f);
            // Scale defaults to 1, not 0, so a bone that leaves it out keeps its size.
            bone.scaleX = Number(b, p, "scaleX", 1.f);
            bone.scaleY = Number(b, p, "scaleY", 1.f);
            bone.color = ColorOf(b, p, "color", Color::white());
            // Adding the bone inside the loop is what lets the next one name it as parent.
            data.AddBone(std::move(bone));
        }
    }

    // A missing section leaves the data without slots. Bones must have been read before, as each
    // slot has to name one.
    void Slots(const Json& root, SkeletonData& data) const {
        const Json* list = Member(root, "slots");
        if (list == nullptr)
            return;
        Array(*list, "/slots", "an array of slots");
        std::set<std::string> names;
        for (std::size_t i = 0; i < list->size(); ++i) {
            const std::string p = fmt::format("/slots/{}", i);
            const Json& s =
                Object((*list)[i], p, "a slot object", {"name", "bone", "attachment", "color"});
            SlotData slot;
            slot.name = Name(s, p, "name", "a slot name (a non-empty string)");
            if (!names.insert(slot.name).second)
                Fail(p + "/name", "a slot name not used before", Member(s, "name"));
            const std::string bone = Name(s, p, "bone", "the name of a bone");
            slot.bone = data.FindBoneIndex(bone);
            if (slot.bone < 0)
                Fail(p + "/bone", "the name of a bone", Member(s, "bone"));
            // The name is not checked against the skins, which are read later; an attachment that
            // no skin defines is accepted here.
            slot.attachment = OptionalText(s, p, "attachment");
            slot.color = ColorOf(s, p, "color", Color::white());
            data.AddSlot(std::move(slot));
        }
    }

    // Needs the slots in place, because attachments name their slot and are stored under its
    // index.
    void Skins(const Json& root, SkeletonData& data) const {
        const Json* list = Member(root, "skins");
        if (list == nullptr)
            return;
        Array(*list, "/skins", "an array of skins");
        std::set<std::string> names;
        for (std::size_t i = 0; i < list->size(); ++i) {
            const std::string p = fmt::format("/skins/{}", i);
            const Json& s = Object((*list)[i], p, "a skin object", {"name", "attachments"});
            // The skin is built in full while still mutable; AddSkin then takes it as a pointer to
            // const.
            auto skin =
                std::make_shared<Skin>(Name(s, p, "name", "a skin name (a non-empty string)"));
            if (!names.insert(skin->name()).second)
                Fail(p + "/name", "a skin name not used before", Member(s, "name"));
            if (const Json* entries = Member(s, "attachments")) {
                const std::string ap = p + "/attachments";
                Array(*entries, ap, "an array of attachments");
                for (std::size_t j = 0; j < entries->size(); ++j) {
                    const std::string ep = fmt::format("{}/{}", ap, j);
                    const Json& e = Object((*entries)[j], ep, "an attachment object",
                                           {"slot", "name", "sprite"});
                    const std::string slotName = Name(e, ep, "slot", "the name of a slot");
                    const int slot = data.FindSlotIndex(slotName);
                    if (slot < 0)
                        Fail(ep + "/slot", "the name of a slot", Member(e, "slot"));
                    std::string name =
                        Name(e, ep, "name", "an attachment name (a non-empty string)");
                    // Uniqueness holds per slot within one skin: two slots may both have a "hat",
                    // and so may two skins for the same slot.
                    if (skin->GetAttachment(slot, name) != nullptr)
                        Fail(ep + "/name", "an attachment not listed before for this slot",
                             Member(e, "name"));
                    // The sprite may be left out, in which case an empty string is stored.
                    skin->SetAttachment(slot, std::move(name), OptionalText(e, ep, "sprite"));
                }
            }
            data.AddSkin(std::move(skin));
        }
    }

    // Reads one kind of key list for a bone. The time is handled here for all kinds, and `fill`
    // reads the members that belong to the Key type. `lastTime` is only ever raised, so passing
    // the same variable to several calls collects the latest time of a whole animation.
    template <typename Key, typename Fill>
    std::vector<Key> Keys(const Json& timeline, const std::string& path, std::string_view kind,
                          std::initializer_list<std::string_view> members, Fill fill,
                          float& lastTime) const {
        std::vector<Key> keys;
        const Json* list = Member(timeline, kind);
        // An absent list and an empty one both give no keys, and Animation::Apply then leaves that
        // property of the bone alone.
        if (list == nullptr)
            return keys;
        const std::string lp = path + "/" + std::string(kind);
        Array(*list, lp, "an array of keys");
        float previous = 0.f;
        for (std::size_t i = 0; i < list->size(); ++i) {
            const std::string kp = fmt::format("{}/{}", lp, i);
            const Json& k = Object((*list)[i], kp, "a key object", members);
            Key key;
            // The time has no default: it is required and must be 0 or more.
            key.time = Number(k, kp, "time", 0.f, true, true);
            // Equal times are allowed and make the value jump at that moment; only going back
            // fails, as with times 0, 0.5, 0.4.
            if (i > 0 && key.time < previous)
                Fail(kp + "/time", "key times in ascending order", Member(k, "time"));
            previous = key.time;
            lastTime = std::max(lastTime, key.time);
            fill(k, kp, key);
            keys.push_back(key);
        }
        return keys;
    }

    // Reads each animation's timelines first and its duration last, since the duration depends on
    // the latest key time. Bones must have been read before, as timelines are keyed by bone name.
    void Animations(const Json& root, SkeletonData& data) const {
        const Json* list = Member(root, "animations");
        if (list == nullptr)
            return;
        Array(*list, "/animations", "an array of animations");
        std::set<std::string> names;
        for (std::size_t i = 0; i < list->size(); ++i) {
            const std::string p = fmt::format("/animations/{}", i);
            const Json& a =
                Object((*list)[i], p, "an animation object", {"name", "duration", "bones"});
            std::string name = Name(a, p, "name", "an animation name (a non-empty string)");
            if (!names.insert(name).second)
                Fail(p + "/name", "an animation name not used before", Member(a, "name"));
            // Shared by all bones and key kinds of this animation: rotate keys ending at 1.2 and
            // translate keys ending at 0.8 leave 1.2.
            float lastTime = 0.f;
            std::vector<BoneTimeline> timelines;
            if (const Json* bones = Member(a, "bones")) {
                const std::string bp = p + "/bones";
                // The Object helper does not fit here, because the member names are bone names
                // from the data and not a fixed list.
                if (!bones->is_object())
                    Fail(bp, "an object of bone timelines keyed by bone name", bones);
                for (const auto& [boneName, timeline] : bones->items()) {
                    const std::string tp = bp + "/" + Segment(boneName);
                    BoneTimeline tl;
                    tl.bone = data.FindBoneIndex(boneName);
                    if (tl.bone < 0)
                        Fail(tp, "the name of a bone as the member name", nullptr);
                    // Called only for its checks; the returned reference is the same `timeline`.
                    Object(timeline, tp, "a bone timeline object",
                           {"translate", "rotate", "scale", "color"});
                    tl.translate = Keys<TranslateKey>(
                        timeline, tp, "translate", {"time", "x", "y"},
                        [&](const Json& k, const std::string& kp, TranslateKey& key) {
                            // An axis left out of a key counts as an offset of 0, that is the
                            // setup position, and not as the previous key's value.
                            key.x = Number(k, kp, "x", 0.f);
                            key.y = Number(k, kp, "y", 0.f);
                        },
                        lastTime);
                    tl.rotate = Keys<RotateKey>(
                        timeline, tp, "rotate", {"time", "angle"},
                        [&](const Json& k, const std::string& kp, RotateKey& key) {
                            key.angle = Number(k, kp, "angle", 0.f);
                        },
                        lastTime);
                    tl.scale = Keys<ScaleKey>(
                        timeline, tp, "scale", {"time", "x", "y"},
                        [&](const Json& k, const std::string& kp, ScaleKey& key) {
                            // The neutral factor is 1, so a key with only "x" leaves the y scale
                            // at its setup value.
                            key.x = Number(k, kp, "x", 1.f);
                            key.y = Number(k, kp, "y", 1.f);
                        },
                        lastTime);
                    tl.color = Keys<ColorKey>(
                        timeline, tp, "color", {"time", "color"},
                        [&](const Json& k, const std::string& kp, ColorKey& key) {
                            // The colour is required, so the white passed as fallback is never
                            // used.
                            key.color = ColorOf(k, kp, "color", Color::white(), true);
                        },
                        lastTime);
                    timelines.push_back(std::move(tl));
                }
            }
            // Without a "duration" member the animation ends at its last key; with no keys either,
            // it lasts 0 seconds.
            float duration = lastTime;
            if (Member(a, "duration") != nullptr) {
                duration = Number(a, p, "duration", 0.f, true, true);
                // Apply clamps the time to the duration, so keys beyond it could never be reached.
                // With the last key at 1.5, a duration of 2 holds the final values for half a
                // second, while 1 fails.
                if (duration < lastTime)
                    Fail(p + "/duration",
                         fmt::format("a duration of at least {} (the last key)", lastTime),
                         Member(a, "duration"));
            }
            data.AddAnimation(Animation(std::move(name), duration, std::move(timelines)));
        }
    }
};

}  // namespace

// Parses the text, checks the root and reads the sections into new data. The first problem throws,
// and the partly filled data is released with it, so callers get either a complete result or an
// exception.
std::shared_ptr<SkeletonData> SkeletonData::FromJson(std::string_view text,
                                                     std::string_view sourceName) {
    Reader reader{std::string(sourceName)};
    Json root;
    try {
        root = ParseJsonDom(text, sourceName);
    } catch (const JsonError& e) {
        // Syntax errors are turned into SkeletonDataError, so callers have one type to catch for
        // malformed text and malformed content alike. They carry a line and column, as there is no
        // JSON path before parsing succeeds.
        throw SkeletonDataError(fmt::format(
            "{}: not valid JSON: parse error at line {}, column {}: {}{}", sourceName, e.line(),
            e.column(), e.problem(), e.expected().empty() ? "" : "; expected " + e.expected()));
    }
    reader.Object(root, "", "a skeleton object", {"name", "bones", "slots", "skins", "animations"});
    std::string name = reader.OptionalText(root, "", "name");
    // Without a name in the JSON, or with an empty one, the data is named after its source.
    auto data = std::make_shared<SkeletonData>(name.empty() ? std::string(sourceName) : name);
    // The order matters: slots look up bones, skins look up slots, and animations look up bones,
    // each in what `data` already holds. The order of the sections in the JSON text plays no part.
    reader.Bones(root, *data);
    reader.Slots(root, *data);
    reader.Skins(root, *data);
    reader.Animations(root, *data);
    return data;
}

}  // namespace engine
