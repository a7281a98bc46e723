/*
 * Builds, for each described class, a TypeInfo whose entries read, write, copy and call members
 * through void pointers. TypeOf<T> triggers Build once, which sets the identity, takes over the
 * base's entries, runs the class's Describe and then registers the result. Field entries go
 * through ValueTraits, the one place where a C++ type meets a Value. An entry casts its void
 * pointer straight back to the class it was built for, so callers must pass a pointer to exactly
 * that class. Descriptions point at one another and at their own entries, so they must stay where
 * they are once built.
 */
#pragma once
// Describing a class once, next to its declaration.
//
//   class Spinner : public engine::Behaviour {
//   public:
//       float speed = 90.f;
//       engine::Ref<engine::Transform> pivot;
//       void Reverse() { speed = -speed; }
//
//   private:
//       Mode mode_ = Mode::Idle;  // designer-set private fields are described the same way
//
//       TB_REFLECT(Spinner, "Game.Toys", engine::Behaviour) {
//           type.Field("speed", &Spinner::speed)
//               .Field("pivot", &Spinner::pivot)
//               .Field("mode", &Spinner::mode_)
//               .Method("Reverse", &Spinner::Reverse);
//       }
//   };
//
// TB_REFLECT goes last in the class (it leaves the access public). It registers the class under
// its short name ("Spinner") and full name ("Game.Toys.Spinner"), with its base, a factory (for
// default-constructible, non-abstract classes), the fields in the order listed (the base class's
// fields first) and the callable methods (none or one bool, integer, float or text argument).
// Plain records (spreadsheet rows, save records, nested structs) use TB_RECORD(Self, Namespace).
//
// Enums get their name tables with TB_ENUM(Type, A, B, C) at namespace scope right after the enum
// (TB_NESTED_ENUM inside the class for an enum declared in a class); the names are the
// identifiers as written. For texts that are not identifiers write the function by hand:
//   inline const engine::reflect::EnumInfo& ReflectEnum(Mode*) {
//       static const auto info = engine::reflect::EnumInfo::Make<Mode>("Mode", {{Mode::A, "a-b"}});
//       return info;
//   }
//
// Field types: bool, the int and float widths, std::string, described enums, Vec2, Vec3, Color,
// Rect, std::vector of any of these, described records, Ref<T>, AssetRef<T>
// (engine/content/AssetRef.h) and BoundEvent<...> (engine/reflect/BoundEvent.h).
//
// Registration happens during static initialisation of any linked translation unit that includes
// the class's header, and at the latest on first use of TypeOf<T>().
#include <concepts>
#include <functional>
#include <limits>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>

#include "engine/reflect/Type.h"

namespace engine {
// Naming these classes is enough for the specialisations below; their full definitions are needed
// only where TypeOf is instantiated for them.
class Component;
class Behaviour;
class GameObject;
class Transform;
class RectTransform;
// Declared here because the factory made in TypeBuilder::Identity calls it with the concrete
// component type.
template <typename T>
void NoteFrameHooks(T& component);  // engine/core/Component.h
}  // namespace engine

namespace engine::reflect {

// The base of a class that derives from no described class.
struct NoBase {};

// Needed early because the external descriptions declare a Describe that takes a builder.
template <typename T>
class TypeBuilder;

// Descriptions of classes whose headers cannot carry TB_REFLECT (the engine core's classes).
template <typename T>
struct ExternalDescription {};

// Supplies as a specialisation what TB_REFLECT puts inside a class: name, namespace, base and
// Describe. A specialisation has to be visible before anything asks whether its class is
// Described, because the primary template has no kName and would answer no.
#define TB_EXTERNAL_DESCRIPTION(Cls, Namespace, BaseCls)     \
    template <>                                              \
    struct ExternalDescription<Cls> {                        \
        static constexpr const char* kName = #Cls;           \
        static constexpr const char* kNamespace = Namespace; \
        using Base = BaseCls;                                \
        static void Describe(TypeBuilder<Cls>& type);        \
    }
// The third argument must be a real C++ base of the first, since Inherit casts pointers from one
// to the other.
TB_EXTERNAL_DESCRIPTION(Object, "engine", NoBase);
TB_EXTERNAL_DESCRIPTION(Component, "engine", Object);
TB_EXTERNAL_DESCRIPTION(Behaviour, "engine", Component);
TB_EXTERNAL_DESCRIPTION(Transform, "engine", Component);
TB_EXTERNAL_DESCRIPTION(RectTransform, "engine", Transform);
TB_EXTERNAL_DESCRIPTION(GameObject, "engine", Object);
#undef TB_EXTERNAL_DESCRIPTION

// ReflectSelf must be T itself because a subclass inherits the alias. A class derived from Spinner
// without its own TB_REFLECT still sees ReflectSelf = Spinner; the comparison keeps it from
// passing as described under its base's name.
template <typename T>
concept InClassDescribed = requires {
    typename T::ReflectSelf;
}
&&std::is_same_v<typename T::ReflectSelf, T>;
// Only the specialisations have kName, so its presence tells them from the empty primary template.
template <typename T>
concept ExternallyDescribed = requires {
    ExternalDescription<T>::kName;
};
template <typename T>
concept Described = InClassDescribed<T> || ExternallyDescribed<T>;

// Declared ahead of its definition because TargetOf and the record traits call it.
template <typename T>
const TypeInfo& TypeOf();

namespace detail {

// ReflectEnum is found by argument-dependent lookup on the enum pointer, so it must live in the
// enum's namespace or be a friend of the enclosing class. The null pointer only carries the type.
// The result must be a reference because the enum's type description keeps its address.
template <typename T>
concept HasEnumInfo = std::is_enum_v<T> && requires {
    { ReflectEnum(static_cast<T*>(nullptr)) } -> std::same_as<const EnumInfo&>;
};

// Type descriptions store this function, not its result. A Spinner with a Ref<Spinner> field would
// otherwise call TypeOf<Spinner> while that same description is still being built, re-entering its
// static initialiser. A class without a description gives null.
template <typename T>
const TypeInfo* TargetOf() {
    if constexpr (Described<T>) {
        return &TypeOf<T>();
    } else {
        return nullptr;
    }
}

// Works by dynamic_cast, so objects of derived classes are accepted and T itself needs no
// description. Null is refused here; clearing a reference goes through ValueTraits<Ref<T>>::Set
// instead.
template <typename T>
bool Accepts(const Object* o) {
    return o != nullptr && dynamic_cast<const T*>(o) != nullptr;
}

std::vector<std::string> SplitEnumNames(const char* names);

// Pairs names with values by position: "Idle, Run" with {Idle, Run} gives one entry each. A value
// with no matching name gets an empty one rather than reading past the end of the list.
template <typename E>
EnumInfo MakeEnum(const char* typeName, const char* names, std::initializer_list<E> values) {
    auto split = SplitEnumNames(names);
    std::vector<EnumInfo::Entry> entries;
    std::size_t i = 0;
    for (E v : values) {
        entries.push_back({static_cast<std::int64_t>(v), i < split.size() ? split[i] : ""});
        ++i;
    }
    return EnumInfo(typeName, std::move(entries));
}

// Integer value of a Value (Int or UInt alternative), if it fits T.
template <typename T>
bool IntFrom(const Value& v, T& out) {
    // The range test compares by value across signedness: 200 fits std::uint8_t but not
    // std::int8_t, and -1 fits no unsigned type. On failure out is left untouched.
    if (const auto* s = v.As<std::int64_t>()) {
        if (!std::in_range<T>(*s))
            return false;
        out = static_cast<T>(*s);
        return true;
    }
    if (const auto* u = v.As<std::uint64_t>()) {
        if (!std::in_range<T>(*u))
            return false;
        out = static_cast<T>(*u);
        return true;
    }
    return false;
}

bool FloatFrom(const Value& v, double& out);

}  // namespace detail

// How a C++ field type maps to a Value. Specialised below for the supported types; AssetRef and
// BoundEvent specialise it in their own headers. Each also copies a value straight from one
// instance to another (Copy), re-pointing references into a copied tree, and says whether it can
// hold such references at all (kRemaps: a list of plain values is copied by one assignment).
template <typename T>
struct ValueTraits;

// Only a bool value is accepted; the integers 0 and 1 are not converted. As in the other traits,
// the description is a local static made on first call, so it is ready even when another unit asks
// for it during static initialisation.
template <>
struct ValueTraits<bool> {
    static const TypeDesc& Desc() {
        static const TypeDesc d{Kind::Bool};
        return d;
    }
    static constexpr bool kRemaps = false;
    static Value Get(const bool& v) { return v; }
    static void Copy(const bool& from, bool& to, const ObjectRemap&) { to = from; }
    static bool Set(bool& dst, const Value& v) {
        const bool* b = v.As<bool>();
        if (b == nullptr)
            return false;
        dst = *b;
        return true;
    }
};

template <typename T>
requires(std::is_integral_v<T> && !std::is_same_v<T, bool>) struct ValueTraits<T> {
    // The width is recorded in bits, so std::int16_t is described as Int with 16. Character types
    // are integral too and are therefore handled as numbers, not text.
    static const TypeDesc& Desc() {
        static const TypeDesc d{std::is_signed_v<T> ? Kind::Int : Kind::UInt,
                                static_cast<int>(sizeof(T) * 8)};
        return d;
    }
    static constexpr bool kRemaps = false;
    static void Copy(const T& from, T& to, const ObjectRemap&) { to = from; }
    // Widens to one of the two 64-bit alternatives, which loses nothing; Set narrows back through
    // the range check in IntFrom.
    static Value Get(const T& v) {
        if constexpr (std::is_signed_v<T>) {
            return static_cast<std::int64_t>(v);
        } else {
            return static_cast<std::uint64_t>(v);
        }
    }
    static bool Set(T& dst, const Value& v) { return detail::IntFrom(v, dst); }
};

template <typename T>
requires std::is_floating_point_v<T>
struct ValueTraits<T> {
    static const TypeDesc& Desc() {
        static const TypeDesc d{Kind::Float, static_cast<int>(sizeof(T) * 8)};
        return d;
    }
    static constexpr bool kRemaps = false;
    static void Copy(const T& from, T& to, const ObjectRemap&) { to = from; }
    static Value Get(const T& v) { return static_cast<double>(v); }
    static bool Set(T& dst, const Value& v) {
        double d = 0.0;
        if (!detail::FloatFrom(v, d))
            return false;
        // A double field skips this check. For a float, 1e39 is refused because the largest float
        // is about 3.4e38, and an infinity is refused by the same comparison; NaN passes it, since
        // both comparisons are false.
        if constexpr (sizeof(T) < sizeof(double)) {
            constexpr double kMax = static_cast<double>(std::numeric_limits<T>::max());
            if (d > kMax || d < -kMax)
                return false;  // finite but out of range: would not convert
        }
        dst = static_cast<T>(d);
        return true;
    }
};

template <>
struct ValueTraits<std::string> {
    static const TypeDesc& Desc() {
        static const TypeDesc d{Kind::String};
        return d;
    }
    static constexpr bool kRemaps = false;
    static void Copy(const std::string& from, std::string& to, const ObjectRemap&) { to = from; }
    static Value Get(const std::string& v) { return v; }
    static bool Set(std::string& dst, const Value& v) {
        const auto* s = v.As<std::string>();
        if (s == nullptr)
            return false;
        dst = *s;
        return true;
    }
    // Like Set, but moves the text out of v, so a long string is not copied and v must not be
    // relied on for its text afterwards. TypeBuilder::Field detects this function and adds a taker
    // only for traits that have it. On a kind mismatch v is left as it was.
    static bool Take(std::string& dst, Value& v) {
        auto* s = v.As<std::string>();
        if (s == nullptr)
            return false;
        dst = std::move(*s);
        return true;
    }
};

// Shared by types that a Value holds directly, so reading and writing need no conversion; only a
// value of exactly T is accepted.
template <typename T, Kind K>
struct PlainValueTraits {
    static const TypeDesc& Desc() {
        static const TypeDesc d{K};
        return d;
    }
    static constexpr bool kRemaps = false;
    static void Copy(const T& from, T& to, const ObjectRemap&) { to = from; }
    static Value Get(const T& v) { return v; }
    static bool Set(T& dst, const Value& v) {
        const T* p = v.As<T>();
        if (p == nullptr)
            return false;
        dst = *p;
        return true;
    }
};
template <>
struct ValueTraits<Vec2> : PlainValueTraits<Vec2, Kind::Vec2> {};
template <>
struct ValueTraits<Vec3> : PlainValueTraits<Vec3, Kind::Vec3> {};
template <>
struct ValueTraits<Color> : PlainValueTraits<Color, Kind::Color> {};
template <>
struct ValueTraits<Rect> : PlainValueTraits<Rect, Kind::Rect> {};

template <typename E>
requires detail::HasEnumInfo<E>
struct ValueTraits<E> {
    // The description keeps a pointer to the enum table, so ReflectEnum must return one that lasts
    // for the whole run, such as a static local.
    static const TypeDesc& Desc() {
        static const TypeDesc d{Kind::Enum, 0, &ReflectEnum(static_cast<E*>(nullptr))};
        return d;
    }
    static constexpr bool kRemaps = false;
    static void Copy(const E& from, E& to, const ObjectRemap&) { to = from; }
    static Value Get(const E& v) { return static_cast<std::int64_t>(v); }
    // Only listed enumerators are accepted: for an enum listing 0 and 1, a value of 7 returns
    // false and dst keeps its old value. The number is converted first because Contains needs it.
    static bool Set(E& dst, const Value& v) {
        std::int64_t raw = 0;
        if (!detail::IntFrom(v, raw) || !Desc().enumInfo->Contains(raw))
            return false;
        dst = static_cast<E>(raw);
        return true;
    }
};

template <typename T>
struct ValueTraits<std::vector<T>> {
    static const TypeDesc& Desc() {
        // Descriptions nest: a vector of vectors of int is a List whose element is a List of Int.
        static const TypeDesc d{Kind::List, 0, nullptr, &ValueTraits<T>::Desc()};
        return d;
    }
    // Follows the element type, so a list of references or records takes the element-by-element
    // path in Copy.
    static constexpr bool kRemaps = ValueTraits<T>::kRemaps;
    static void Copy(const std::vector<T>& from, std::vector<T>& to, const ObjectRemap& remap) {
        if constexpr (!kRemaps) {
            to = from;
        } else {
            // Elements are copied into fresh ones, not over the old contents of to. For a list of
            // records this means members left out of the description get their default values,
            // unlike a record field copied on its own.
            std::vector<T> out(from.size());
            for (std::size_t i = 0; i < from.size(); ++i)
                ValueTraits<T>::Copy(from[i], out[i], remap);
            to = std::move(out);
        }
    }
    static Value Get(const std::vector<T>& v) {
        ValueList out;
        out.reserve(v.size());
        for (const auto& e : v)
            out.push_back(ValueTraits<T>::Get(e));
        return out;
    }
    static bool Set(std::vector<T>& dst, const Value& v) {
        const auto* list = v.As<ValueList>();
        if (list == nullptr)
            return false;
        // Built aside so that the change is all or nothing: for a vector of int, a list of 1, 2
        // and a text returns false and dst keeps its old elements.
        std::vector<T> out;
        out.reserve(list->size());
        for (const auto& e : *list) {
            T item{};
            if (!ValueTraits<T>::Set(item, e))
                return false;
            out.push_back(std::move(item));
        }
        dst = std::move(out);
        return true;
    }
};

// Described records held by value.
template <typename T>
requires(InClassDescribed<T> && !std::is_base_of_v<Object, T>) struct ValueTraits<T> {
    // The constraint leaves out classes derived from Object; those can be fields only through Ref,
    // which points at them instead of holding a copy. The target is given as a function for the
    // reason told at TargetOf.
    static const TypeDesc& Desc() {
        static const TypeDesc d{Kind::Record, 0, nullptr, nullptr, &detail::TargetOf<T>};
        return d;
    }
    // Records are copied field by field (a member left out of the description keeps the
    // destination's value); whether they hold references is not known here.
    static constexpr bool kRemaps = true;
    static void Copy(const T& from, T& to, const ObjectRemap& remap) {
        for (const auto& f : TypeOf<T>().fields())
            f.Copy(&from, &to, remap);
    }
    // Values are stored by position without names, in the order of fields(), so Set can only take
    // them back while the number and order of the fields are the same.
    static Value Get(const T& v) {
        RecordValue out;
        const auto& fields = TypeOf<T>().fields();
        out.fields.reserve(fields.size());
        for (const auto& f : fields)
            out.fields.push_back(f.Get(&v));
        return out;
    }
    static bool Set(T& dst, const Value& v) {
        const auto* rec = v.As<RecordValue>();
        const auto& fields = TypeOf<T>().fields();
        if (rec == nullptr || rec->fields.size() != fields.size())
            return false;
        // Starting from a copy of dst keeps read-only and undescribed members as they are, and a
        // field that refuses its value leaves dst untouched because only the copy was changed.
        T tmp = dst;
        for (std::size_t i = 0; i < fields.size(); ++i) {
            if (fields[i].writable() && !fields[i].Set(&tmp, rec->fields[i]))
                return false;
        }
        dst = std::move(tmp);
        return true;
    }
};

template <typename T>
struct ValueTraits<Ref<T>> {
    static const TypeDesc& Desc() {
        // Carries both the described class, which may be null, and the Accepts test, which works
        // for an undescribed T as well.
        static const TypeDesc d{Kind::ObjectRef,    0, nullptr, nullptr, &detail::TargetOf<T>,
                                &detail::Accepts<T>};
        return d;
    }
    static constexpr bool kRemaps = true;
    // A reference into the copied tree moves to the matching copy, and one to anything outside it
    // stays shared. If a Spinner is copied along with its pivot, the new Spinner points at the new
    // pivot; if the pivot lies elsewhere, both use the same one.
    static void Copy(const Ref<T>& from, Ref<T>& to, const ObjectRemap& remap) {
        T* p = from.get();
        if (p == nullptr) {
            to = nullptr;
            return;
        }
        Object* copy = remap.CopyOf(::engine::detail::AsObject(p));
        if (copy == nullptr) {
            to = from;
            return;
        }
        // The remap hands back a plain Object, so the reference's own type is recovered by a cast.
        to = Ref<T>(dynamic_cast<T*>(copy));
    }
    static Value Get(const Ref<T>& r) {
        T* p = r.get();
        if (p == nullptr)
            return Value();
        return Ref<Object>(::engine::detail::AsObject(p));
    }
    // None and a reference whose object is gone both clear dst and count as success. Only a value
    // of another kind, or a live object that is not a T, returns false, and then dst is unchanged.
    static bool Set(Ref<T>& dst, const Value& v) {
        if (v.IsNone()) {
            dst = nullptr;
            return true;
        }
        const auto* r = v.As<Ref<Object>>();
        if (r == nullptr)
            return false;
        Object* o = r->get();
        if (o == nullptr) {
            dst = nullptr;
            return true;
        }
        T* p = dynamic_cast<T*>(o);
        if (p == nullptr)
            return false;
        dst = Ref<T>(p);
        return true;
    }
};

// The primary ValueTraits is declared but not defined, so a type without a specialisation fails
// here and the builder can report it with a short message. Get and Set are not checked by the
// concept; traits without them fail later, when the builder uses them.
template <typename T>
concept Reflectable = requires(const T& from, T& to, const ObjectRemap& remap) {
    ValueTraits<T>::Desc();
    ValueTraits<T>::Copy(from, to, remap);
    bool{ValueTraits<T>::kRemaps};
};

namespace detail {

// Splits a member function pointer into its class and parameter types. Since const and noexcept
// are part of the pointer's type, each combination needs its own specialisation; the later ones
// reuse the first.
template <typename F>
struct MethodSig;
template <typename R, typename C, typename... A>
struct MethodSig<R (C::*)(A...)> {
    using Class = C;
    using Args = std::tuple<A...>;
};
template <typename R, typename C, typename... A>
struct MethodSig<R (C::*)(A...) const> : MethodSig<R (C::*)(A...)> {};
template <typename R, typename C, typename... A>
struct MethodSig<R (C::*)(A...) noexcept> : MethodSig<R (C::*)(A...)> {};
template <typename R, typename C, typename... A>
struct MethodSig<R (C::*)(A...) const noexcept> : MethodSig<R (C::*)(A...)> {};

// References and const are stripped first, so const std::string& counts as text. Bool is tested
// before the integers because it is an integral type as well.
template <typename A>
constexpr ArgKind ArgKindOf() {
    using D = std::remove_cvref_t<A>;
    if constexpr (std::is_same_v<D, bool>) {
        return ArgKind::Bool;
    } else if constexpr (std::is_integral_v<D>) {
        return ArgKind::Int;
    } else if constexpr (std::is_floating_point_v<D>) {
        return ArgKind::Float;
    } else if constexpr (std::is_same_v<D, std::string> || std::is_same_v<D, std::string_view>) {
        return ArgKind::String;
    } else {
        // The condition depends on A so that it fails only when this branch is instantiated; a
        // plain false could be rejected before any method is described.
        static_assert(sizeof(A) == 0,
                      "a callable method takes none or one bool, integer, float or text argument");
        return ArgKind::None;
    }
}

// The call argument converted to the parameter type A; false when it does not fit.
template <typename A, typename F>
bool WithArgument(const CallArgument& a, F&& call) {
    using D = std::remove_cvref_t<A>;
    if constexpr (std::is_same_v<D, bool>) {
        const bool* b = std::get_if<bool>(&a);
        if (b == nullptr)
            return false;
        call(*b);
    } else if constexpr (std::is_integral_v<D>) {
        // Integer arguments are stored as 32 bits and must fit the parameter: for std::uint8_t,
        // 255 is passed on, while 300 returns false without making the call.
        const std::int32_t* i = std::get_if<std::int32_t>(&a);
        if (i == nullptr || !std::in_range<D>(*i))
            return false;
        call(static_cast<D>(*i));
    } else if constexpr (std::is_floating_point_v<D>) {
        const float* f = std::get_if<float>(&a);
        if (f == nullptr)
            return false;
        call(static_cast<D>(*f));
    } else {
        const std::string* s = std::get_if<std::string>(&a);
        if (s == nullptr)
            return false;
        // Builds a string, or a view of the stored text. A view is valid only as long as the
        // argument lives, so a method taking one must copy the text if it wants to keep it.
        call(D(*s));
    }
    return true;
}

}  // namespace detail

// Fills one TypeInfo; calls chain because each returns the builder. Every entry captures a member
// pointer or accessor and hides T behind void*, which gives all classes the same entry types.
template <typename T>
class TypeBuilder {
  public:
    // A data member (of T or of a base class of T).
    template <typename M, typename C>
    TypeBuilder& Field(std::string_view name, M C::*member) {
        // C is deduced apart from T because the type of a pointer to an inherited member names the
        // base: &Spinner::x is of type M Base::* when x is declared in Base.
        static_assert(std::is_base_of_v<C, T>, "the member must belong to the described class");
        using V = std::remove_cv_t<M>;
        static_assert(Reflectable<V>, "unsupported field type");
        using Tr = ValueTraits<V>;
        FieldInfo::Setter set;
        FieldInfo::Copier copy;
        FieldInfo::Taker take;
        // A const member gets no setter, copier or taker, so its entry can only be read.
        if constexpr (!std::is_const_v<M>) {
            set = [member](void* self, const Value& v) {
                return Tr::Set(static_cast<T*>(self)->*member, v);
            };
            if constexpr (requires(V& dst, Value& v) { Tr::Take(dst, v); }) {
                take = [member](void* self, Value& v) {
                    return Tr::Take(static_cast<T*>(self)->*member, v);
                };
            }
            copy = [member](const void* from, void* to, const ObjectRemap& remap) {
                Tr::Copy(static_cast<const T*>(from)->*member, static_cast<T*>(to)->*member,
                         remap);
            };
        }
        // Passing &info_ records this class as the one that declares the field; Inherit hands that
        // on unchanged to derived classes.
        info_.fields_.emplace_back(
            std::string(name), Tr::Desc(),
            [member](const void* self) { return Tr::Get(static_cast<const T*>(self)->*member); },
            std::move(set), std::move(copy), &info_, std::move(take));
        return *this;
    }

    // A value read and written through accessors: `getter(const T&)` and `setter(T&, value)`,
    // member functions included (&Transform::localPosition, &Transform::SetLocalPosition).
    template <typename G, typename S>
    TypeBuilder& Property(std::string_view name, G getter, S setter) {
        using V = std::remove_cvref_t<std::invoke_result_t<G, const T&>>;
        static_assert(Reflectable<V>, "unsupported property type");
        using Tr = ValueTraits<V>;
        info_.fields_.emplace_back(
            std::string(name), Tr::Desc(),
            [getter](const void* self) {
                return Tr::Get(std::invoke(getter, *static_cast<const T*>(self)));
            },
            [setter](void* self, const Value& v) {
                // The value is converted into a temporary first, so the setter runs only with a
                // complete value. V must therefore be default-constructible.
                V tmp{};
                if (!Tr::Set(tmp, v))
                    return false;
                std::invoke(setter, *static_cast<T*>(self), std::move(tmp));
                return true;
            },
            [getter, setter](const void* from, void* to, const ObjectRemap& remap) {
                // Copying also goes through the setter, so whatever it does besides storing
                // happens on the destination too. References are re-pointed in the temporary
                // before the setter sees them.
                V tmp{};
                Tr::Copy(std::invoke(getter, *static_cast<const T*>(from)), tmp, remap);
                std::invoke(setter, *static_cast<T*>(to), std::move(tmp));
            },
            &info_);
        return *this;
    }

    // A method that designer-bound events may call, with none or one constant argument.
    template <typename F>
    TypeBuilder& Method(std::string_view name, F method) {
        using Sig = detail::MethodSig<F>;
        // Allows a method declared in a base of T, in the same way as Field does for members.
        static_assert(std::is_base_of_v<typename Sig::Class, T>);
        using Args = typename Sig::Args;
        static_assert(std::tuple_size_v<Args> <= 1, "at most one constant argument");
        // A method without parameters is called whatever argument comes with the call.
        if constexpr (std::tuple_size_v<Args> == 0) {
            info_.methods_.emplace_back(std::string(name), ArgKind::None,
                                        [method](void* self, const CallArgument&) {
                                            std::invoke(method, *static_cast<T*>(self));
                                        });
        } else {
            using A = std::tuple_element_t<0, Args>;
            info_.methods_.emplace_back(std::string(name), detail::ArgKindOf<A>(),
                                        [method](void* self, const CallArgument& a) {
                                            // The method runs inside the callback, so it is
                                            // reached only after the argument has been converted
                                            // to its parameter type.
                                            detail::WithArgument<A>(a, [&](auto&& value) {
                                                std::invoke(method, *static_cast<T*>(self),
                                                            std::forward<decltype(value)>(value));
                                            });
                                        });
        }
        return *this;
    }

    // Keeps a reference, and field entries store its address, so the info must outlive both the
    // builder and those entries.
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}
    // A new, empty description; it lives for the whole run, owned by the registry.
    static TypeInfo& NewInfo() { return *new TypeInfo(); }

    // Flattens the base's entries into this class, so looking at one description is enough to find
    // inherited members. Each wrapper goes from void* to T* and then to B*, because the base part
    // of an object need not start at the object's own address.
    template <typename B>
    void Inherit() {
        const TypeInfo& base = TypeOf<B>();
        info_.base_ = &base;
        for (const FieldInfo& f : base.fields()) {
            // The wrappers keep a pointer to the base's entry, so the base's list must not grow
            // afterwards. TypeOf<B> returns only when that description is finished.
            const FieldInfo* bf = &f;
            FieldInfo::Setter set;
            FieldInfo::Copier copy;
            FieldInfo::Taker take;
            // A wrapper is never an empty function, so making one for a read-only field would hide
            // that the base has no setter for it.
            if (bf->writable()) {
                set = [bf](void* self, const Value& v) {
                    return bf->Set(static_cast<B*>(static_cast<T*>(self)), v);
                };
                take = [bf](void* self, Value& v) {
                    return bf->Take(static_cast<B*>(static_cast<T*>(self)), v);
                };
                copy = [bf](const void* from, void* to, const ObjectRemap& remap) {
                    bf->Copy(static_cast<const B*>(static_cast<const T*>(from)),
                             static_cast<B*>(static_cast<T*>(to)), remap);
                };
            }
            // declaredBy comes from the base entry, so over several levels a field still names the
            // class that first described it.
            info_.fields_.emplace_back(
                bf->name(), bf->type(),
                [bf](const void* self) {
                    return bf->Get(static_cast<const B*>(static_cast<const T*>(self)));
                },
                std::move(set), std::move(copy), bf->declaredBy(), std::move(take));
        }
        for (const MethodInfo& m : base.methods()) {
            const MethodInfo* bm = &m;
            info_.methods_.emplace_back(bm->name(), bm->argument(),
                                        [bm](void* self, const CallArgument& a) {
                                            bm->Invoke(static_cast<B*>(static_cast<T*>(self)), a);
                                        });
        }
    }

    // With an empty namespace the full name is just the short name, without a leading dot. Classes
    // that cannot be default-constructed get no factory, though they can still be described and
    // used as bases.
    void Identity(const char* name, const char* ns) {
        info_.name_ = name;
        info_.nameSpace_ = ns;
        info_.fullName_ = info_.nameSpace_.empty() ? info_.name_ : info_.nameSpace_ + "." + name;
        info_.cppType_ = typeid(T);
        if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>) {
            info_.create_ = [] {
                // The pointer is turned into a void one only after creation, so it still destroys
                // the object as a T. The frame hooks are noted here because this is where the
                // concrete class is known.
                auto made = std::make_shared<T>();
                if constexpr (std::is_base_of_v<Component, T>)
                    NoteFrameHooks(*made);
                return std::static_pointer_cast<void>(std::move(made));
            };
            if constexpr (std::is_base_of_v<Object, T>) {
                // Expects the pointer made by the factory above. It goes back to T before
                // converting to Object, because a direct cast from void would be wrong where the
                // Object part lies at another address.
                info_.createObject_ = [](const std::shared_ptr<void>& p) {
                    return std::shared_ptr<Object>(std::static_pointer_cast<T>(p));
                };
            }
        }
        if constexpr (std::is_base_of_v<Object, T>) {
            // Gives the address of the T itself, which is what field and method entries expect,
            // and null when the object is not a T.
            info_.fromObject_ = [](Object* o) -> void* { return dynamic_cast<T*>(o); };
        }
    }

  private:
    TypeInfo& info_;
};

namespace detail {
// The order matters: inheriting before Describe puts the base's fields first, and registering last
// means the registry receives a finished description.
template <typename T>
const TypeInfo& Build() {
    TypeInfo* info = &TypeBuilder<T>::NewInfo();
    TypeBuilder<T> builder(*info);
    if constexpr (InClassDescribed<T>) {
        builder.Identity(T::kReflectName, T::kReflectNamespace);
        using B = typename T::ReflectBase;
        if constexpr (!std::is_same_v<B, NoBase>)
            builder.template Inherit<B>();
        T::Describe(builder);
    } else {
        using X = ExternalDescription<T>;
        builder.Identity(X::kName, X::kNamespace);
        using B = typename X::Base;
        if constexpr (!std::is_same_v<B, NoBase>)
            builder.template Inherit<B>();
        X::Describe(builder);
    }
    Registry::Add(*info);
    return *info;
}
}  // namespace detail

// The description of T (registered on first use).
template <typename T>
const TypeInfo& TypeOf() {
    static_assert(Described<T>, "the class has no TB_REFLECT description");
    // The local static makes Build run once per type, even when several threads ask first, and
    // every later call returns the same object. Types can therefore be compared by address.
    static const TypeInfo& info = detail::Build<T>();
    return info;
}

}  // namespace engine::reflect

// The inline static member is what registers the class at start-up: its initialiser calls TypeOf,
// and being inline it is one object however many units include the header. The macro ends at the
// head of Describe, so the braces written after it become that function's body.
#define TB_REFLECT(Self, Namespace, Base)                                         \
  public:                                                                         \
    using ReflectSelf = Self;                                                     \
    using ReflectBase = Base;                                                     \
    static constexpr const char* kReflectName = #Self;                            \
    static constexpr const char* kReflectNamespace = Namespace;                   \
    static const ::engine::reflect::TypeInfo& StaticType() {                      \
        return ::engine::reflect::TypeOf<Self>();                                 \
    }                                                                             \
    inline static const ::engine::reflect::TypeInfo* const kReflectRegistration = \
        &::engine::reflect::TypeOf<Self>();                                       \
    static void Describe([[maybe_unused]] ::engine::reflect::TypeBuilder<Self>& type)

// NoBase makes Build skip Inherit. A record that should show the fields of another described
// record must name it as Base through TB_REFLECT.
#define TB_RECORD(Self, Namespace) TB_REFLECT(Self, Namespace, ::engine::reflect::NoBase)

// The same arguments are used once as text and once as values, which keeps names and numbers in
// step. The using enum line lets the enumerators be written without their type name, so the text
// holds plain identifiers.
#define TB_ENUM_BODY_(Type, ...)                                                           \
    {                                                                                      \
        using enum Type;                                                                   \
        static const ::engine::reflect::EnumInfo info =                                    \
            ::engine::reflect::detail::MakeEnum<Type>(#Type, #__VA_ARGS__, {__VA_ARGS__}); \
        return info;                                                                       \
    }

// Being inline, the function and its static table are shared by all units that include the header.
#define TB_ENUM(Type, ...)                                                        \
    [[maybe_unused]] inline const ::engine::reflect::EnumInfo& ReflectEnum(Type*) \
        TB_ENUM_BODY_(Type, __VA_ARGS__)

// A friend defined inside the class is still found by argument-dependent lookup, because the class
// is associated with its nested enum. A static member function would not be found by HasEnumInfo.
#define TB_NESTED_ENUM(Type, ...) \
    friend const ::engine::reflect::EnumInfo& ReflectEnum(Type*) TB_ENUM_BODY_(Type, __VA_ARGS__)
