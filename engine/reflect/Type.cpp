/*
 * Keeps the process-wide list of described classes and answers questions about types, enums,
 * fields and methods. Registry::Add only appends to the shared RegistryState; Find, IsAmbiguous
 * and All first call Index, which rebuilds the sorted arrays when classes were added since.
 * FindCpp reads the hash map directly and needs no index. A lookup by name can therefore change
 * the shared state, and no lock is taken around it.
 */
#include "engine/reflect/Type.h"

#include <algorithm>
#include <cctype>
#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/reflect/Describe.h"

namespace engine::reflect {

namespace {

// Classes register during static initialisation, a few hundred of them before `main`; the name
// lookups are sorted arrays made on the first lookup after a registration, so registering costs
// a push and the lookups a binary search, with no tree node per name.
struct RegistryState {
    std::vector<const TypeInfo*> all;  // in registration order
    std::unordered_map<std::type_index, const TypeInfo*> byCpp;
    std::vector<const TypeInfo*> byFullName;   // sorted by full name
    std::vector<const TypeInfo*> byShortName;  // sorted by short name, then registration order
    std::size_t indexed = 0;                   // how many of `all` the sorted arrays hold

    // Room for 512 classes up front keeps registrations from reallocating or rehashing along the
    // way.
    RegistryState() {
        all.reserve(512);
        byCpp.reserve(512);
    }

    // Brings the sorted arrays up to date. A second class with a full name already registered
    // is refused here (logged) and dropped, as if it had never registered.
    void Index() {
        // Comparing counts is enough: Add only appends, and classes are removed nowhere but below,
        // where `indexed` is set again.
        if (indexed == all.size())
            return;
        // Sorts a copy, because `all` must stay in registration order.
        std::vector<const TypeInfo*> sorted = all;
        // The stable sort keeps equal full names in registration order, so the class registered
        // first is the one that stays.
        std::stable_sort(sorted.begin(), sorted.end(), [](const TypeInfo* a, const TypeInfo* b) {
            return a->fullName() < b->fullName();
        });
        std::vector<const TypeInfo*> dropped;
        byFullName.clear();
        for (const TypeInfo* t : sorted) {
            // Equal names are neighbours after sorting, so comparing with the last one kept finds
            // each duplicate.
            if (!byFullName.empty() && byFullName.back()->fullName() == t->fullName()) {
                dropped.push_back(t);
                continue;
            }
            byFullName.push_back(t);
        }
        for (const TypeInfo* t : dropped) {
            Log::ErrorFormat("Reflection: a second class is described as '{}'; it is ignored",
                             t->fullName());
            all.erase(std::find(all.begin(), all.end(), t));
            // Matches on the TypeInfo pointer, not the C++ type, so an entry that belongs to the
            // class that was kept is left alone.
            std::erase_if(byCpp, [t](const auto& entry) { return entry.second == t; });
        }
        // Copied after the removals, so short names never lead to a refused class.
        byShortName = all;
        std::stable_sort(
            byShortName.begin(), byShortName.end(),
            [](const TypeInfo* a, const TypeInfo* b) { return a->name() < b->name(); });
        // Counted after the removals: with 300 registered and one dropped it becomes 299, and the
        // next Add makes the counts differ again.
        indexed = all.size();
    }
    const TypeInfo* FullName(std::string_view name) {
        Index();
        auto it = std::lower_bound(byFullName.begin(), byFullName.end(), name,
                                   [](const TypeInfo* t, std::string_view n) {
                                       return std::string_view(t->fullName()) < n;
                                   });
        // lower_bound gives the first name not less than `name`, which may be a different one, so
        // equality is checked as well.
        return it != byFullName.end() && (*it)->fullName() == name ? *it : nullptr;
    }
    // The classes of this short name.
    std::pair<std::vector<const TypeInfo*>::const_iterator,
              std::vector<const TypeInfo*>::const_iterator>
    ShortName(std::string_view name) {
        Index();
        // equal_range compares in both directions, element with name and name with element, hence
        // two overloads.
        struct Less {
            bool operator()(const TypeInfo* t, std::string_view n) const {
                return std::string_view(t->name()) < n;
            }
            bool operator()(std::string_view n, const TypeInfo* t) const {
                return n < std::string_view(t->name());
            }
        };
        // The iterators point into byShortName and last only until Index rebuilds it, so callers
        // use them at once.
        return std::equal_range(byShortName.cbegin(), byShortName.cend(), name, Less{});
    }
};

RegistryState& R() {
    // Created on first use, so classes can register from static initialisers of other source files
    // in whatever order those run.
    static RegistryState state;
    return state;
}

}  // namespace

// Compares byte by byte with tolower. The casts to unsigned char are needed because tolower is
// undefined for negative values other than EOF.
bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        auto ca = static_cast<unsigned char>(a[i]);
        auto cb = static_cast<unsigned char>(b[i]);
        if (std::tolower(ca) != std::tolower(cb))
            return false;
    }
    return true;
}

// When several names share a value, the one listed first is returned. The pointer is into the
// entry itself, so it lives no longer than the entries.
const std::string* EnumInfo::NameOf(std::int64_t value) const {
    for (const auto& e : entries_) {
        if (e.value == value)
            return &e.name;
    }
    return nullptr;
}

std::optional<std::int64_t> EnumInfo::ValueOf(std::string_view name, bool ignoreCase) const {
    // Exact names are tried across all entries first, so with both "Red" and "red" listed, "red"
    // finds its own entry even when case is ignored.
    for (const auto& e : entries_) {
        if (e.name == name)
            return e.value;
    }
    if (ignoreCase) {
        for (const auto& e : entries_) {
            if (EqualsIgnoreCase(e.name, name))
                return e.value;
        }
    }
    return std::nullopt;
}

const char* ToString(Kind kind) {
    switch (kind) {
        case Kind::Bool:
            return "bool";
        case Kind::Int:
            return "int";
        case Kind::UInt:
            return "uint";
        case Kind::Float:
            return "float";
        case Kind::String:
            return "string";
        case Kind::Enum:
            return "enum";
        case Kind::Vec2:
            return "Vec2";
        case Kind::Vec3:
            return "Vec3";
        case Kind::Color:
            return "Color";
        case Kind::Rect:
            return "Rect";
        case Kind::List:
            return "list";
        case Kind::Record:
            return "record";
        case Kind::ObjectRef:
            return "reference";
        case Kind::AssetRef:
            return "asset reference";
        case Kind::Event:
            return "event";
    }
    // Reached only by a value that is none of the enumerators; without a default label, compilers
    // can warn when a new kind is left out above.
    return "?";
}

const char* ToString(ArgKind kind) {
    switch (kind) {
        case ArgKind::None:
            return "no argument";
        case ArgKind::Bool:
            return "a bool argument";
        case ArgKind::Int:
            return "an integer argument";
        case ArgKind::Float:
            return "a float argument";
        case ArgKind::String:
            return "a text argument";
    }
    return "?";
}

std::string TypeDesc::Name() const {
    // The target is a function called only when a name is needed; a missing function or a null
    // result reads as "object".
    auto targetName = [&]() -> std::string {
        const TypeInfo* t = target != nullptr ? target() : nullptr;
        return t != nullptr ? t->name() : std::string("object");
    };
    switch (kind) {
        case Kind::Int:
            return "int" + std::to_string(bits);
        case Kind::UInt:
            return "uint" + std::to_string(bits);
        case Kind::Float:
            return bits == 64 ? "double" : "float";
        case Kind::Enum:
            return enumInfo != nullptr ? enumInfo->typeName() : "enum";
        case Kind::List:
            // Calls itself for the element, so nested lists read "list of list of int32".
            return "list of " + (element != nullptr ? element->Name() : "?");
        case Kind::Record:
            return targetName();
        case Kind::ObjectRef:
            return "reference to " + targetName();
        case Kind::AssetRef:
            return "asset reference to " + targetName();
        default:
            return ToString(kind);
    }
}

std::int64_t TypeDesc::MinInt() const {
    // 64 bits is handled apart because the shift and negation below would overflow. Kinds other
    // than Int give 0, which makes negative input out of range.
    if (kind != Kind::Int || bits >= 64)
        return kind == Kind::Int ? std::numeric_limits<std::int64_t>::min() : 0;
    // For 8 bits: -(1 << 7) = -128.
    return -(std::int64_t{1} << (bits - 1));
}

// The largest value, as unsigned so that one test serves both signednesses: 8 bits gives 127 for
// Int and 255 for UInt.
std::uint64_t TypeDesc::MaxUInt() const {
    if (kind == Kind::Int)
        return bits >= 64 ? static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())
                          : (std::uint64_t{1} << (bits - 1)) - 1;
    // Shifting a 64-bit number by 64 is undefined, so the full width needs its own answer.
    if (bits >= 64)
        return std::numeric_limits<std::uint64_t>::max();
    return (std::uint64_t{1} << bits) - 1;
}

// The held type must match exactly; nothing is converted, so an int32 constant is refused by a
// method that takes a float.
bool MethodInfo::Accepts(const CallArgument& a) const {
    switch (arg_) {
        case ArgKind::None:
            return true;  // a constant given to a method without one is unused
        case ArgKind::Bool:
            return std::holds_alternative<bool>(a);
        case ArgKind::Int:
            return std::holds_alternative<std::int32_t>(a);
        case ArgKind::Float:
            return std::holds_alternative<float>(a);
        case ArgKind::String:
            return std::holds_alternative<std::string>(a);
    }
    return false;
}

// True means that the method was called, not that it succeeded at anything. The argument is
// checked first because invoke_ receives it as it is.
bool MethodInfo::Invoke(void* self, const CallArgument& a) const {
    if (self == nullptr || !Accepts(a))
        return false;
    invoke_(self, a);
    return true;
}

// A type counts as its own kind. Types are compared by address, so each class must have a single
// TypeInfo.
bool TypeInfo::IsA(const TypeInfo& other) const {
    for (const TypeInfo* t = this; t != nullptr; t = t->base_) {
        if (t == &other)
            return true;
    }
    return false;
}

const FieldInfo* TypeInfo::FindField(std::string_view name) const {
    for (const auto& f : fields_) {
        if (f.name() == name)
            return &f;
    }
    return nullptr;
}

// The first field in order wins when names differ only in letter case.
const FieldInfo* TypeInfo::FindFieldIgnoreCase(std::string_view name) const {
    for (const auto& f : fields_) {
        if (EqualsIgnoreCase(f.name(), name))
            return &f;
    }
    return nullptr;
}

const MethodInfo* TypeInfo::FindMethod(std::string_view name) const {
    // The most derived class's method wins over a base class's one of the same name.
    for (auto it = methods_.rbegin(); it != methods_.rend(); ++it) {
        if (it->name() == name)
            return &*it;
    }
    return nullptr;
}

// Gives null when the type has no factory or no conversion to Object.
std::shared_ptr<Object> TypeInfo::CreateObject() const {
    if (!create_ || createObject_ == nullptr)
        return nullptr;
    return createObject_(create_());
}

std::shared_ptr<Object> TypeInfo::CreateObject(void*& self) const {
    // Cleared first, so a caller never sees an old address after a failure.
    self = nullptr;
    if (!create_ || createObject_ == nullptr)
        return nullptr;
    auto instance = create_();
    // The address is taken from the instance before the conversion to Object. It is a plain
    // pointer and does not keep the instance alive.
    self = instance.get();
    return createObject_(instance);
}

// A full name always wins. A short name counts only when exactly one class has it: with two
// classes called "Door", Find("Door") is null and IsAmbiguous("Door") is true.
const TypeInfo* Registry::Find(std::string_view name) {
    auto& r = R();
    if (const TypeInfo* t = r.FullName(name))
        return t;
    auto [first, last] = r.ShortName(name);
    return last - first == 1 ? *first : nullptr;
}

// Tells apart the two reasons for a null from Find: an unknown name and a shared short name.
bool Registry::IsAmbiguous(std::string_view name) {
    auto& r = R();
    if (r.FullName(name) != nullptr)
        return false;
    auto [first, last] = r.ShortName(name);
    return last - first > 1;
}

const TypeInfo* Registry::Of(const Object& obj) {
    return FindCpp(typeid(obj));
}

// Matches the exact C++ type and does not try base classes, so an unregistered derived class gives
// null even when its base is registered.
const TypeInfo* Registry::FindCpp(std::type_index cpp) {
    auto& r = R();
    auto it = r.byCpp.find(cpp);
    return it == r.byCpp.end() ? nullptr : it->second;
}

std::vector<const TypeInfo*> Registry::All() {
    auto& r = R();
    // Indexing first removes refused duplicates from the list. The caller gets a copy, which later
    // registrations do not change.
    r.Index();
    return r.all;
}

// Stores the address, so `type` must outlive its use through the registry. Duplicate full names
// are not checked here but at the next Index. If the same C++ type is added twice, emplace keeps
// the first entry in the map.
void Registry::Add(const TypeInfo& type) {
    auto& r = R();
    r.all.push_back(&type);
    r.byCpp.emplace(type.cppType_, &type);
}

namespace detail {

// Splits at commas and trims each piece: "A, B" gives "A" and "B". Unlike SplitComma in Text.cpp,
// a trailing comma adds no empty piece, because the loop ends once nothing is left. `names` must
// not be null.
std::vector<std::string> SplitEnumNames(const char* names) {
    std::vector<std::string> out;
    std::string_view s(names);
    while (!s.empty()) {
        std::size_t comma = s.find(',');
        std::string_view piece = s.substr(0, comma);
        while (!piece.empty() && std::isspace(static_cast<unsigned char>(piece.front())))
            piece.remove_prefix(1);
        while (!piece.empty() && std::isspace(static_cast<unsigned char>(piece.back())))
            piece.remove_suffix(1);
        out.emplace_back(piece);
        if (comma == std::string_view::npos)
            break;
        s.remove_prefix(comma + 1);
    }
    return out;
}

// Widens integers to double, so whole numbers beyond 2^53 may be rounded. Other held types, such
// as bool or text, give false and leave `out` untouched.
bool FloatFrom(const Value& v, double& out) {
    if (const auto* d = v.As<double>()) {
        out = *d;
        return true;
    }
    if (const auto* i = v.As<std::int64_t>()) {
        out = static_cast<double>(*i);
        return true;
    }
    if (const auto* u = v.As<std::uint64_t>()) {
        out = static_cast<double>(*u);
        return true;
    }
    return false;
}

}  // namespace detail

}  // namespace engine::reflect
