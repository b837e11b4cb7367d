// The skeleton file reader: strict JSON (depth-limited), every value type- and range-checked, every name
// resolved, and the first fault reported with its JSON pointer.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <string>
#include <utility>

#include "platform/anim/Skeleton.h"
#include "platform/anim/SkeletonLoader.h"
#include "platform/core/Assets.h"
#include "platform/data/backend/JsonParse.h"

namespace Platform::Anim {

namespace {

using Json = nlohmann::json;
using Data::JsonTypeName;
using Data::PointerAppend;

// 4 * 2^20 = 4,194,304 bytes, tested before parsing so a larger text never reaches the JSON
// parser.
constexpr size_t kMaxFileBytes = 4u << 20;
constexpr size_t kMaxBones = 1000;
constexpr size_t kMaxSlots = 1000;
constexpr size_t kMaxAttachments = 10000;
constexpr size_t kMaxAnimations = 1000;
constexpr size_t kMaxKeys = 200000;  // over every timeline of the file
constexpr size_t kMaxName = 128;
constexpr float kMaxCoordinate = 1e6f;
constexpr float kMaxAngle = 1e5f;
constexpr float kMaxScale = 1e4f;
constexpr float kMaxTime = 3600.0f;
constexpr float kDegToRad = 3.14159265358979f / 180.0f;

// Thrown by Fail and caught in Parse, which puts the source name in front. It does not derive from
// std::exception, so Parse needs a separate catch for it.
struct Fault {
    std::string where, what;
};

// The JSON pointer of the root is the empty string; it is shown as "/" so the message still has a
// place in it. Being noreturn lets callers such as CurveValue end on this call without a return
// value.
[[noreturn]] void Fail(const std::string& where, std::string what) {
    throw Fault{where.empty() ? "/" : where, std::move(what)};
}

// number_float stands for any number here: the parser stores 3 as an integer and 3.0 as a float,
// and both must pass. Other types have to match exactly.
void ExpectType(const Json& j, Json::value_t type, const std::string& at) {
    bool ok = type == Json::value_t::number_float ? j.is_number() : j.type() == type;
    if (!ok) {
        const char* want = type == Json::value_t::object   ? "an object"
                           : type == Json::value_t::array  ? "an array"
                           : type == Json::value_t::string ? "a string"
                                                           : "a number";
        Fail(at, std::string("expected ") + want + ", found " + JsonTypeName(j));
    }
}

// A misspelt key would otherwise be ignored and its default used silently. With this check,
// "rotaton" in the third bone fails at /bones/2/rotaton.
void OnlyKeys(const Json& obj, const std::string& at, std::initializer_list<const char*> allowed) {
    for (auto it = obj.begin(); it != obj.end(); ++it) {
        bool known = false;
        for (const char* k : allowed) known = known || it.key() == k;
        if (!known) Fail(PointerAppend(at, it.key()), "unknown key '" + it.key() + "'");
    }
}

// %g keeps the limits in messages short: 3600 prints as 3600 and 1e6 as 1e+06, where
// std::to_string would add six decimals.
std::string Short(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", static_cast<double>(v));
    return buf;
}

// Reads one number of an object. A missing optional key gives `fallback` as it is, without the
// range test, so a caller must pass a usable fallback or set `required`.
float Number(const Json& obj, const char* key, const std::string& at, float fallback, float lo, float hi,
             bool required = false) {
    auto it = obj.find(key);
    std::string here = PointerAppend(at, key);
    if (it == obj.end()) {
        if (required) Fail(here, "missing");
        return fallback;
    }
    ExpectType(*it, Json::value_t::number_float, here);
    // Tested as a double and narrowed only afterwards, so a value too large for a float is
    // reported as out of range instead of turning into infinity.
    double v = it->get<double>();
    if (!std::isfinite(v)) Fail(here, "not a finite number");
    if (v < lo || v > hi) Fail(here, "out of range (" + Short(lo) + " to " + Short(hi) + ")");
    return static_cast<float>(v);
}

// An optional name that is missing and one that is present but empty both come back as "", so
// callers treat the two alike as "none". A required name must be present and not empty.
std::string Name(const Json& obj, const char* key, const std::string& at, bool required) {
    auto it = obj.find(key);
    std::string here = PointerAppend(at, key);
    if (it == obj.end()) {
        if (required) Fail(here, "missing");
        return {};
    }
    ExpectType(*it, Json::value_t::string, here);
    const std::string& s = it->get_ref<const std::string&>();
    if (required && s.empty()) Fail(here, "empty name");
    if (s.size() > kMaxName) Fail(here, "name longer than " + std::to_string(kMaxName) + " characters");
    return s;
}

// Returns 0 to 15, or -1 for a character that is no hex digit; ColorValue tests for the -1 before
// it combines two digits.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// "#rrggbb" or "#rrggbbaa".
Color ColorValue(const Json& j, const std::string& at) {
    ExpectType(j, Json::value_t::string, at);
    const std::string& s = j.get_ref<const std::string&>();
    // Alpha starts at 1, so a six-digit colour is opaque.
    float c[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    bool ok = (s.size() == 7 || s.size() == 9) && s[0] == '#';
    // Steps over the digit pairs after '#': i = 1, 3, 5, 7 fill channels 0, 1, 2, 3. In "#80ff00"
    // the first pair gives 8 * 16 + 0 = 128, and 128 / 255 is about 0.502. The length test above
    // makes s[i + 1] exist for each i.
    for (size_t i = 1; ok && i < s.size(); i += 2) {
        int hi = HexDigit(s[i]), lo = HexDigit(s[i + 1]);
        ok = hi >= 0 && lo >= 0;
        if (ok) c[(i - 1) / 2] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    if (!ok) Fail(at, "expected a colour \"#rrggbb\" or \"#rrggbbaa\"");
    return {c[0], c[1], c[2], c[3]};
}

// A key without "curve" goes on linearly. `ease` is set only for the Eased type; for the other two
// it keeps its default.
SkeletonData::Curve CurveValue(const Json& key, const std::string& at) {
    SkeletonData::Curve curve;
    auto it = key.find("curve");
    if (it == key.end()) return curve;
    std::string here = PointerAppend(at, "curve");
    ExpectType(*it, Json::value_t::string, here);
    const std::string& s = it->get_ref<const std::string&>();
    // These spellings are the file format: renaming an entry makes existing files fail, and a new
    // easing can be used in files only once it is listed here.
    static const std::pair<const char*, Ease> kEases[] = {
        {"inSine", Ease::InSine},
        {"outSine", Ease::OutSine},
        {"inOutSine", Ease::InOutSine},
        {"inQuad", Ease::InQuad},
        {"outQuad", Ease::OutQuad},
        {"inOutQuad", Ease::InOutQuad},
        {"inCubic", Ease::InCubic},
        {"outCubic", Ease::OutCubic},
        {"inOutCubic", Ease::InOutCubic},
        {"inBack", Ease::InBack},
        {"outBack", Ease::OutBack},
        {"inOutBack", Ease::InOutBack},
        {"inElastic", Ease::InElastic},
        {"outElastic", Ease::OutElastic},
        {"inOutElastic", Ease::InOutElastic},
        {"inBounce", Ease::InBounce},
        {"outBounce", Ease::OutBounce},
        {"inOutBounce", Ease::InOutBounce},
    };
    if (s == "linear") return curve;
    if (s == "stepped") {
        curve.type = SkeletonData::CurveType::Stepped;
        return curve;
    }
    for (const auto& [name, ease] : kEases)
        if (s == name) {
            curve.type = SkeletonData::CurveType::Eased;
            curve.ease = ease;
            return curve;
        }
    Fail(here, "unknown curve '" + s + "' (linear, stepped or an easing such as inOutSine)");
}

// Fills the given SkeletonData in place, one section at a time, turning names into indices as it
// goes. A fault leaves the data half filled, so the caller must throw it away, as Parse does. One
// Reader serves one file, because keyCount_ and the pushed lists are never reset.
class Reader {
  public:
    explicit Reader(SkeletonData& d) : d_(d) {}

    // The order of the steps matters. Slots look up bones, skins size their lists by the slot
    // count, the attachment check needs every skin, animations resolve bones, slots and
    // attachments, and the bounds need a complete setup pose.
    void Read(const Json& root) {
        ExpectType(root, Json::value_t::object, "");
        OnlyKeys(root, "", {"version", "bounds", "setupSprite", "bones", "slots", "skins", "animations"});
        // Range 1 to 1 and required: a file without a version, or with any other number, is
        // refused before the sections are read.
        float version = Number(root, "version", "", 0, 1, 1, true);
        (void)version;
        ReadBones(root);
        ReadSlots(root);
        ReadSkins(root);
        CheckSetupAttachments();
        ReadAnimations(root);
        ReadBounds(root);
        d_.setupSprite = Name(root, "setupSprite", "", false);
        if (!d_.setupSprite.empty() && !Assets::IsSafePath(d_.setupSprite))
            Fail("/setupSprite", "not a plain relative asset path");
    }

  private:
    // Gives the member, or a shared empty array or object when it is missing, so callers loop zero
    // times without a special case. The empties are static because the result is a reference that
    // must outlive this call. `type` is array or object only.
    const Json& Member(const Json& obj, const char* key, const std::string& at, Json::value_t type) {
        static const Json kEmptyArray = Json::array(), kEmptyObject = Json::object();
        auto it = obj.find(key);
        if (it == obj.end()) return type == Json::value_t::array ? kEmptyArray : kEmptyObject;
        ExpectType(*it, type, PointerAppend(at, key));
        return *it;
    }

    void ReadBones(const Json& root) {
        const Json& bones = Member(root, "bones", "", Json::value_t::array);
        // This also catches a file with no "bones" at all, since Member then returns the empty
        // array.
        if (bones.empty()) Fail("/bones", "a skeleton needs at least one bone");
        if (bones.size() > kMaxBones) Fail("/bones", "more than " + std::to_string(kMaxBones) + " bones");
        // Parent names are kept aside and resolved in a second pass, so a bone may be listed
        // before its parent. Entry i belongs to bone i.
        std::vector<std::string> parents;
        for (size_t i = 0; i < bones.size(); ++i) {
            std::string at = PointerAppend("/bones", i);
            const Json& b = bones[i];
            ExpectType(b, Json::value_t::object, at);
            OnlyKeys(b, at, {"name", "parent", "x", "y", "rotation", "scaleX", "scaleY"});
            SkeletonData::Bone bone;
            bone.name = Name(b, "name", at, true);
            // The new bone is not in the list yet, so a hit can only be an earlier one. Names have
            // to be unique because parents, slots and timelines refer to bones by name.
            if (d_.FindBone(bone.name) >= 0)
                Fail(PointerAppend(at, "name"), "a second bone '" + bone.name + "'");
            bone.x = Number(b, "x", at, 0, -kMaxCoordinate, kMaxCoordinate);
            bone.y = Number(b, "y", at, 0, -kMaxCoordinate, kMaxCoordinate);
            bone.rotation = Number(b, "rotation", at, 0, -kMaxAngle, kMaxAngle);
            // Zero and negative scales are accepted; a negative one mirrors the bone along that
            // axis.
            bone.scaleX = Number(b, "scaleX", at, 1, -kMaxScale, kMaxScale);
            bone.scaleY = Number(b, "scaleY", at, 1, -kMaxScale, kMaxScale);
            parents.push_back(Name(b, "parent", at, false));
            d_.bones.push_back(std::move(bone));
        }
        for (size_t i = 0; i < parents.size(); ++i) {
            // An empty or missing parent leaves the index at -1, which makes the bone a root.
            // Several roots are allowed.
            if (parents[i].empty()) continue;
            int p = d_.FindBone(parents[i]);
            if (p < 0)
                Fail(PointerAppend(PointerAppend("/bones", i), "parent"), "no bone '" + parents[i] + "'");
            d_.bones[i].parent = p;
        }
        // Depth of every bone by walking up; a walk longer than the bone count is a cycle.
        std::vector<int> depth(d_.bones.size(), -1);
        // In a valid tree of n bones a walk takes at most n - 1 steps: a root has 0, its child 1,
        // a grandchild 2. If two bones name each other as parent, the third step exceeds the count
        // of 2 and fails. A bone that names itself is caught the same way.
        for (size_t i = 0; i < d_.bones.size(); ++i) {
            int steps = 0;
            // Collected for the cycle message only, which shows at most its first 200 characters.
            std::string chain = d_.bones[i].name;
            for (int p = d_.bones[i].parent; p >= 0; p = d_.bones[p].parent) {
                chain += " -> " + d_.bones[p].name;
                if (++steps > static_cast<int>(d_.bones.size()))
                    Fail(PointerAppend(PointerAppend("/bones", i), "parent"),
                         "bone cycle: " + chain.substr(0, 200));
            }
            depth[i] = steps;
        }
        for (size_t i = 0; i < d_.bones.size(); ++i) d_.boneOrder.push_back(static_cast<int>(i));
        // A parent is always one level shallower than its child, so sorting by depth puts it
        // first. Take hand (parent arm), arm (parent root) and root: depths 2, 1, 0 give the order
        // 2, 1, 0. The stable sort keeps file order within a level.
        std::stable_sort(d_.boneOrder.begin(), d_.boneOrder.end(),
                         [&](int a, int b) { return depth[a] < depth[b]; });
    }

    // The array's order is kept, because a slot's index is both its place in the setup draw order
    // and what skins and timelines store.
    void ReadSlots(const Json& root) {
        const Json& slots = Member(root, "slots", "", Json::value_t::array);
        if (slots.size() > kMaxSlots) Fail("/slots", "more than " + std::to_string(kMaxSlots) + " slots");
        for (size_t i = 0; i < slots.size(); ++i) {
            std::string at = PointerAppend("/slots", i);
            const Json& s = slots[i];
            ExpectType(s, Json::value_t::object, at);
            OnlyKeys(s, at, {"name", "bone", "attachment", "color"});
            SkeletonData::Slot slot;
            slot.name = Name(s, "name", at, true);
            if (d_.FindSlot(slot.name) >= 0)
                Fail(PointerAppend(at, "name"), "a second slot '" + slot.name + "'");
            std::string bone = Name(s, "bone", at, true);
            slot.bone = d_.FindBone(bone);
            if (slot.bone < 0) Fail(PointerAppend(at, "bone"), "no bone '" + bone + "'");
            // Only stored here, since the skins that could hold this attachment are not read yet;
            // CheckSetupAttachments tests it later.
            slot.attachment = Name(s, "attachment", at, false);
            if (auto c = s.find("color"); c != s.end())
                slot.color = ColorValue(*c, PointerAppend(at, "color"));
            d_.slots.push_back(std::move(slot));
        }
    }

    void ReadSkins(const Json& root) {
        const Json& skins = Member(root, "skins", "", Json::value_t::object);
        // The default skin exists even when the file has none, so skins[0] is valid in every
        // skeleton that loads. Each skin gets one list per slot, empty for slots it says nothing
        // about, so a slot index can be used without a size test.
        d_.skins.push_back({"default", std::vector<std::vector<SkeletonData::Attachment>>(d_.slots.size())});
        // Counts over all skins and slots together, so splitting attachments across skins does not
        // raise the limit.
        size_t total = 0;
        // The default skin first, whatever the file's key order.
        std::vector<std::pair<std::string, const Json*>> order;
        // Keys come in the JSON object's own order, which may put "blue" before "default".
        // Inserting "default" at the front gives default, blue, and the others keep their order.
        for (auto it = skins.begin(); it != skins.end(); ++it)
            if (it.key() == "default")
                order.insert(order.begin(), {it.key(), &*it});
            else
                order.emplace_back(it.key(), &*it);
        for (const auto& [name, body] : order) {
            std::string at = PointerAppend("/skins", name);
            if (name.empty() || name.size() > kMaxName)
                Fail(at, "a skin needs a name of 1 to 128 characters");
            ExpectType(*body, Json::value_t::object, at);
            // The default skin was already added above; adding it again would create a second one
            // that hides nothing and breaks the one-entry rule.
            if (name != "default")
                d_.skins.push_back(
                    {name, std::vector<std::vector<SkeletonData::Attachment>>(d_.slots.size())});
            // Taken after the push_back, which may move the vector's elements. The reference holds
            // for this pass because nothing is added to d_.skins until the next one.
            SkeletonData::Skin& skin = name == "default" ? d_.skins.front() : d_.skins.back();
            for (auto s = body->begin(); s != body->end(); ++s) {
                std::string slotAt = PointerAppend(at, s.key());
                int slot = d_.FindSlot(s.key());
                if (slot < 0) Fail(slotAt, "no slot '" + s.key() + "'");
                ExpectType(*s, Json::value_t::object, slotAt);
                for (auto a = s->begin(); a != s->end(); ++a) {
                    if (++total > kMaxAttachments)
                        Fail(slotAt, "more than " + std::to_string(kMaxAttachments) + " attachments");
                    skin.slots[slot].push_back(ReadAttachment(a.key(), *a, PointerAppend(slotAt, a.key())));
                }
            }
        }
    }

    // Builds one attachment; its name is the key it stood under, so it is tested here and not
    // through Name. Both sizes are required and above zero, while position and rotation default to
    // 0.
    SkeletonData::Attachment ReadAttachment(const std::string& name, const Json& j, const std::string& at) {
        if (name.empty() || name.size() > kMaxName)
            Fail(at, "an attachment needs a name of 1 to 128 characters");
        ExpectType(j, Json::value_t::object, at);
        OnlyKeys(j, at, {"sprite", "x", "y", "rotation", "width", "height", "color"});
        SkeletonData::Attachment a;
        a.name = name;
        a.sprite = Name(j, "sprite", at, true);
        if (!Assets::IsSafePath(a.sprite))
            Fail(PointerAppend(at, "sprite"), "not a plain relative asset path");
        a.x = Number(j, "x", at, 0, -kMaxCoordinate, kMaxCoordinate);
        a.y = Number(j, "y", at, 0, -kMaxCoordinate, kMaxCoordinate);
        a.rotation = Number(j, "rotation", at, 0, -kMaxAngle, kMaxAngle);
        a.width = Number(j, "width", at, 0, 1e-3f, kMaxCoordinate, true);
        a.height = Number(j, "height", at, 0, 1e-3f, kMaxCoordinate, true);
        if (auto c = j.find("color"); c != j.end()) a.color = ColorValue(*c, PointerAppend(at, "color"));
        // The corners are worked out once at load: each half-size offset is turned, then moved to
        // the centre. With width 4, height 2, rotation 90 and centre (10, 0), the lower-left
        // offset (-2, -1) turns to (1, -2) and lands at (11, -2). The order of `local` must stay
        // as SkeletonData documents it for `corners`.
        float r = a.rotation * kDegToRad, cs = std::cos(r), sn = std::sin(r);
        const float hw = a.width * 0.5f, hh = a.height * 0.5f;
        const Vector2 local[4] = {{-hw, -hh}, {-hw, hh}, {hw, hh}, {hw, -hh}};
        for (int i = 0; i < 4; ++i)
            a.corners[i] = {a.x + local[i].x * cs - local[i].y * sn, a.y + local[i].x * sn + local[i].y * cs};
        return a;
    }

    // One skin having the name is enough: an attachment may exist in a costume skin alone, so it
    // need not be in the default one.
    bool InAnySkin(int slot, const std::string& name) const {
        for (const SkeletonData::Skin& s : d_.skins)
            if (s.Find(slot, name)) return true;
        return false;
    }

    void CheckSetupAttachments() {
        for (size_t i = 0; i < d_.slots.size(); ++i) {
            const std::string& name = d_.slots[i].attachment;
            // An empty name means the slot starts with nothing shown, so there is nothing to look
            // up.
            if (!name.empty() && !InAnySkin(static_cast<int>(i), name))
                Fail(PointerAppend(PointerAppend("/slots", i), "attachment"),
                     "no skin has an attachment '" + name + "' for this slot");
        }
    }

    // Keys of one timeline: `values` names the numbers of a key (or is empty for colour keys).
    void ReadKeys(const Json& keys, const std::string& at, SkeletonData::Timeline& t,
                  std::initializer_list<const char*> values, float lo, float hi, float fallback) {
        // The caller sets t.kind first, as it decides between the colour and the number form
        // below. An empty list is refused because ReadAnimations calls back() on the keys.
        ExpectType(keys, Json::value_t::array, at);
        if (keys.empty()) Fail(at, "a timeline needs at least one key");
        float last = 0.0f;
        for (size_t i = 0; i < keys.size(); ++i) {
            std::string kat = PointerAppend(at, i);
            const Json& k = keys[i];
            ExpectType(k, Json::value_t::object, kat);
            // The count runs on through every timeline, attachment ones included, and is tested
            // before the key is stored.
            if (++keyCount_ > kMaxKeys)
                Fail(kat, "more than " + std::to_string(kMaxKeys) + " keys in the file");
            SkeletonData::Key key;
            // A missing time means 0, which suits a first key; after a key later than 0 it fails
            // the order test. Equal times pass, so 0, 1, 1, 2 is accepted and 0, 2, 1 is not.
            key.time = Number(k, "time", kat, 0, 0, kMaxTime);
            if (key.time < last) Fail(PointerAppend(kat, "time"), "key times must not decrease");
            last = key.time;
            // A colour key holds one string in place of separate numbers, so `values`, `lo`, `hi`
            // and `fallback` go unused in this branch.
            if (t.kind == SkeletonData::Timeline::Kind::Color) {
                OnlyKeys(k, kat, {"time", "color", "curve"});
                auto c = k.find("color");
                if (c == k.end()) Fail(PointerAppend(kat, "color"), "missing");
                Color col = ColorValue(*c, PointerAppend(kat, "color"));
                key.value[0] = col.r;
                key.value[1] = col.g;
                key.value[2] = col.b;
                key.value[3] = col.a;
            } else {
                // One name means an angle or alpha key; anything else is taken to be the pair x,
                // y. A new kind with two other names, or with more, needs its own key list here.
                if (values.size() == 1)
                    OnlyKeys(k, kat, {"time", *values.begin(), "curve"});
                else
                    OnlyKeys(k, kat, {"time", "x", "y", "curve"});
                int n = 0;
                // A number left out takes the fallback: a scale key with only "x": 2 becomes (2,
                // 1), and a translate key with only "x": 2 becomes (2, 0). Unused places in
                // value[] stay 0.
                for (const char* v : values) key.value[n++] = Number(k, v, kat, fallback, lo, hi);
            }
            key.curve = CurveValue(k, kat);
            t.keys.push_back(key);
        }
    }

    // Like ReadKeys, but a key carries a name and no curve, because a name cannot be blended. The
    // keys go into t.attachments and t.keys stays empty.
    void ReadAttachmentKeys(const Json& keys, const std::string& at, int slot, SkeletonData::Timeline& t) {
        ExpectType(keys, Json::value_t::array, at);
        if (keys.empty()) Fail(at, "a timeline needs at least one key");
        float last = 0.0f;
        for (size_t i = 0; i < keys.size(); ++i) {
            std::string kat = PointerAppend(at, i);
            const Json& k = keys[i];
            ExpectType(k, Json::value_t::object, kat);
            OnlyKeys(k, kat, {"time", "name"});
            if (++keyCount_ > kMaxKeys)
                Fail(kat, "more than " + std::to_string(kMaxKeys) + " keys in the file");
            SkeletonData::AttachmentKey key;
            key.time = Number(k, "time", kat, 0, 0, kMaxTime);
            if (key.time < last) Fail(PointerAppend(kat, "time"), "key times must not decrease");
            last = key.time;
            // The name has to be written out even to clear the slot, so a forgotten one is not
            // taken for a clear. Both null and "" leave key.name empty, which clears.
            auto n = k.find("name");
            if (n == k.end()) Fail(PointerAppend(kat, "name"), "missing (null clears the slot)");
            if (!n->is_null()) {
                key.name = Name(k, "name", kat, false);
                // The name is looked up for this slot only; the same name under another slot does
                // not count.
                if (!key.name.empty() && !InAnySkin(slot, key.name))
                    Fail(PointerAppend(kat, "name"),
                         "no skin has an attachment '" + key.name + "' for this slot");
            }
            t.attachments.push_back(std::move(key));
        }
    }

    // Turns each animation into a flat list of timelines: the bones' first, each as rotate,
    // translate, scale, then the slots' as attachment, color, alpha. Names become indices here, so
    // playback needs no lookup by name for targets.
    void ReadAnimations(const Json& root) {
        using Kind = SkeletonData::Timeline::Kind;
        const Json& anims = Member(root, "animations", "", Json::value_t::object);
        if (anims.size() > kMaxAnimations)
            Fail("/animations", "more than " + std::to_string(kMaxAnimations) + " animations");
        for (auto it = anims.begin(); it != anims.end(); ++it) {
            std::string at = PointerAppend("/animations", it.key());
            if (it.key().empty() || it.key().size() > kMaxName)
                Fail(at, "an animation needs a name of 1 to 128 characters");
            ExpectType(*it, Json::value_t::object, at);
            OnlyKeys(*it, at, {"duration", "bones", "slots"});
            SkeletonData::Animation anim;
            anim.name = it.key();
            const Json& bones = Member(*it, "bones", at, Json::value_t::object);
            for (auto b = bones.begin(); b != bones.end(); ++b) {
                std::string bat = PointerAppend(PointerAppend(at, "bones"), b.key());
                int bone = d_.FindBone(b.key());
                if (bone < 0) Fail(bat, "no bone '" + b.key() + "'");
                ExpectType(*b, Json::value_t::object, bat);
                OnlyKeys(*b, bat, {"rotate", "translate", "scale"});
                if (auto r = b->find("rotate"); r != b->end()) {
                    // The initialisers follow Timeline's field order: kind, target, keys,
                    // attachments. Reordering those fields would break this and the similar lines
                    // below.
                    SkeletonData::Timeline t{Kind::Rotate, bone, {}, {}};
                    ReadKeys(*r, PointerAppend(bat, "rotate"), t, {"angle"}, -kMaxAngle, kMaxAngle, 0);
                    anim.timelines.push_back(std::move(t));
                }
                if (auto r = b->find("translate"); r != b->end()) {
                    SkeletonData::Timeline t{Kind::Translate, bone, {}, {}};
                    ReadKeys(*r, PointerAppend(bat, "translate"), t, {"x", "y"}, -kMaxCoordinate,
                             kMaxCoordinate, 0);
                    anim.timelines.push_back(std::move(t));
                }
                if (auto r = b->find("scale"); r != b->end()) {
                    SkeletonData::Timeline t{Kind::Scale, bone, {}, {}};
                    // The fallback is 1 because scale multiplies the setup value; 0 would flatten
                    // the bone on the axis left out.
                    ReadKeys(*r, PointerAppend(bat, "scale"), t, {"x", "y"}, -kMaxScale, kMaxScale, 1);
                    anim.timelines.push_back(std::move(t));
                }
            }
            const Json& slots = Member(*it, "slots", at, Json::value_t::object);
            for (auto s = slots.begin(); s != slots.end(); ++s) {
                std::string sat = PointerAppend(PointerAppend(at, "slots"), s.key());
                int slot = d_.FindSlot(s.key());
                if (slot < 0) Fail(sat, "no slot '" + s.key() + "'");
                ExpectType(*s, Json::value_t::object, sat);
                OnlyKeys(*s, sat, {"attachment", "color", "alpha"});
                if (auto r = s->find("attachment"); r != s->end()) {
                    SkeletonData::Timeline t{Kind::Attachment, slot, {}, {}};
                    ReadAttachmentKeys(*r, PointerAppend(sat, "attachment"), slot, t);
                    anim.timelines.push_back(std::move(t));
                }
                if (auto r = s->find("color"); r != s->end()) {
                    SkeletonData::Timeline t{Kind::Color, slot, {}, {}};
                    // The empty list and the zeros are placeholders, as ReadKeys ignores them for
                    // the Color kind.
                    ReadKeys(*r, PointerAppend(sat, "color"), t, {}, 0, 0, 0);
                    anim.timelines.push_back(std::move(t));
                }
                if (auto r = s->find("alpha"); r != s->end()) {
                    SkeletonData::Timeline t{Kind::Alpha, slot, {}, {}};
                    // Alpha is absolute and limited to 0 to 1; a key that leaves it out is fully
                    // opaque.
                    ReadKeys(*r, PointerAppend(sat, "alpha"), t, {"alpha"}, 0, 1, 1);
                    anim.timelines.push_back(std::move(t));
                }
            }
            float end = 0.0f;
            // Times never decrease, so the last key of a timeline is its latest, and back() is
            // valid because both key readers refuse empty lists.
            for (const SkeletonData::Timeline& t : anim.timelines)
                end = std::max(end,
                               t.kind == Kind::Attachment ? t.attachments.back().time : t.keys.back().time);
            // The file can lengthen an animation but not cut it short: with a last key at 2
            // seconds, a duration of 3 gives 3 and a duration of 1 gives 2. Without timelines the
            // duration is the file's value, or 0.
            anim.duration = std::max(end, Number(*it, "duration", at, 0, 0, kMaxTime));
            d_.animations.push_back(std::move(anim));
        }
    }

    // Bounds from the file, else from the setup pose; each bone's setup world scale either way.
    void ReadBounds(const Json& root) {
        // Skeleton takes a shared_ptr, but d_ belongs to the caller, so this one has a deleter
        // that does nothing. Neither it nor `setup` may outlive this function, since they would
        // not keep the data alive.
        auto owned = std::shared_ptr<const SkeletonData>(&d_, [](const SkeletonData*) {});
        Skeleton setup(owned);
        // (a, c) and (b, d) are the bone's world x and y axes, and their lengths are the scale
        // without rotation or sign. A bone scaled by 2 and turned 90 degrees has a = 0, c = 2, so
        // hypot gives 2. This runs before the early return below, so setupScale is filled on both
        // paths.
        for (const Skeleton::Bone& b : setup.bones())
            d_.setupScale.push_back({std::hypot(b.a, b.c), std::hypot(b.b, b.d)});
        if (auto it = root.find("bounds"); it != root.end()) {
            ExpectType(*it, Json::value_t::array, "/bounds");
            if (it->size() != 4) Fail("/bounds", "expected [x, y, width, height]");
            float v[4];
            for (size_t i = 0; i < 4; ++i) {
                std::string at = PointerAppend("/bounds", i);
                ExpectType((*it)[i], Json::value_t::number_float, at);
                double x = (*it)[i].get<double>();
                // The first two numbers are a position and may be negative; the last two are a
                // size and must be above 0, so code that fits the rectangle can divide by them.
                if (!std::isfinite(x) || std::abs(x) > kMaxCoordinate || (i >= 2 && x <= 0.0))
                    Fail(at,
                         i >= 2 ? "expected a size above 0 and at most 1e6" : "out of range (-1e6 to 1e6)");
                v[i] = static_cast<float>(x);
            }
            d_.boundsX = v[0];
            d_.boundsY = v[1];
            d_.boundsWidth = v[2];
            d_.boundsHeight = v[3];
            return;
        }
        // Grows a box around the corners of every attachment shown in the setup pose. The first
        // corner sets all four sides; starting from the zeros would wrongly pull the origin into a
        // box that lies away from it.
        float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        bool any = false;
        for (size_t i = 0; i < d_.slots.size(); ++i) {
            Vector2 c[4];
            // Slots for which no corners are given add nothing to the box.
            if (!setup.AttachmentCorners(static_cast<int>(i), c)) continue;
            for (const Vector2& p : c) {
                x0 = any ? std::min(x0, p.x) : p.x;
                y0 = any ? std::min(y0, p.y) : p.y;
                x1 = any ? std::max(x1, p.x) : p.x;
                y1 = any ? std::max(y1, p.y) : p.y;
                any = true;
            }
        }
        // With nothing shown, or a box without area, a 1 by 1 square around the origin is used, so
        // width and height are above 0 here as well.
        if (!any || x1 - x0 <= 0.0f || y1 - y0 <= 0.0f) {
            x0 = y0 = -0.5f;
            x1 = y1 = 0.5f;
        }
        d_.boundsX = x0;
        d_.boundsY = y0;
        d_.boundsWidth = x1 - x0;
        d_.boundsHeight = y1 - y0;
    }

    // Refers to the object Parse owns, which must outlive the Reader.
    SkeletonData& d_;
    size_t keyCount_ = 0;
};

}  // namespace

// Every failure comes back as nullptr plus one line in `error`; on success `error` is left as it
// was. The object is changeable only while the Reader fills it and leaves as a pointer to const,
// so instances can share it.
std::shared_ptr<const SkeletonData> SkeletonLoader::Parse(std::string_view text, const std::string& source,
                                                          std::string& error) {
    if (text.size() > kMaxFileBytes) {
        error = source + ": the file is larger than " + std::to_string(kMaxFileBytes) + " bytes";
        return nullptr;
    }
    Json root;
    std::string parseError;
    if (!Data::ParseJson(text, root, parseError)) {
        error = source + ": " + parseError;
        return nullptr;
    }
    auto data = std::make_shared<SkeletonData>();
    data->source = source;
    try {
        Reader(*data).Read(root);
    } catch (const Fault& f) {
        error = source + ": " + f.where + ": " + f.what;
        return nullptr;
    } catch (const std::exception& e) {
        // Catches what the checks do not raise themselves, such as a failed allocation or a JSON
        // library exception, so these become an error line too.
        error = source + ": " + e.what();
        return nullptr;
    }
    return data;
}

}  // namespace Platform::Anim
