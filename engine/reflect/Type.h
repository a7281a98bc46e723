#pragma once
// Run-time descriptions of classes, their fields and their callable methods, and the registry
// that finds them by name. Descriptions are written next to the class with TB_REFLECT (see
// Describe.h); this header is what readers and writers use.
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/reflect/Value.h"

namespace engine::reflect {

class TypeInfo;

// The names of an enum's values, in declaration order, with the exact texts the game uses.
class EnumInfo {
  public:
    struct Entry {
        std::int64_t value;
        std::string name;
    };
    EnumInfo(std::string typeName, std::vector<Entry> entries)
        : typeName_(std::move(typeName)), entries_(std::move(entries)) {}

    // The manual form, for names that are not identifiers:
    //   EnumInfo::Make<Mode>("Mode", {{Mode::A, "a-b"}, {Mode::B, "c"}})
    template <typename E>
    static EnumInfo Make(std::string typeName,
                         std::initializer_list<std::pair<E, std::string_view>> entries) {
        std::vector<Entry> out;
        for (const auto& [v, n] : entries)
            out.push_back({static_cast<std::int64_t>(v), std::string(n)});
        return EnumInfo(std::move(typeName), std::move(out));
    }

    const std::string& typeName() const { return typeName_; }
    const std::vector<Entry>& entries() const { return entries_; }
    // The first name given to `value`, or none.
    const std::string* NameOf(std::int64_t value) const;
    // The value named `name` (exactly, or ignoring letter case), or none.
    std::optional<std::int64_t> ValueOf(std::string_view name, bool ignoreCase = false) const;
    bool Contains(std::int64_t value) const { return NameOf(value) != nullptr; }

  private:
    std::string typeName_;
    std::vector<Entry> entries_;
};

// What kind of value a field holds.
enum class Kind : std::uint8_t {
    Bool,
    Int,    // signed, `bits` wide
    UInt,   // unsigned, `bits` wide
    Float,  // 32 or 64 bits
    String,
    Enum,
    Vec2,
    Vec3,
    Color,
    Rect,
    List,       // std::vector of `element`
    Record,     // a described class held by value
    ObjectRef,  // Ref<T> to an object or component
    AssetRef,   // a reference to an asset by address
    Event,      // a designer-bound event
};

const char* ToString(Kind kind);

// The type of a field's value.
struct TypeDesc {
    Kind kind = Kind::Bool;
    int bits = 0;                        // Int, UInt, Float
    const EnumInfo* enumInfo = nullptr;  // Enum
    const TypeDesc* element = nullptr;   // List
    // Record: the record's class. ObjectRef/AssetRef: the target class when it is described
    // (none for an interface that is not). A function, so that descriptions may refer to each
    // other in any order.
    const TypeInfo* (*target)() = nullptr;
    // ObjectRef/AssetRef: whether an object fits the field.
    bool (*accepts)(const Object*) = nullptr;
    // AssetRef: the asset is read when first used, not with the file that names it
    // (LazyAssetRef, engine/content/AssetRef.h).
    bool readOnFirstUse = false;

    // A short readable name: "int32", "float", "string", "LevelState", "list of int32",
    // "reference to Transform", "asset reference to Sprite", ...
    std::string Name() const;
    // The smallest and largest values of an Int or UInt kind.
    std::int64_t MinInt() const;
    std::uint64_t MaxUInt() const;
};

// Where a copy of an object tree finds the copy of an object of the original tree. Objects
// outside the original have none: references to them stay as they are.
class ObjectRemap {
  public:
    virtual Object* CopyOf(const Object* original) const = 0;

  protected:
    ~ObjectRemap() = default;
};

class FieldInfo {
  public:
    using Getter = std::function<Value(const void*)>;
    using Setter = std::function<bool(void*, const Value&)>;
    // Copies the field of `from` into `to` (instances of the same class) without going through
    // a Value, re-pointing references through the remap.
    using Copier = std::function<void(const void* from, void* to, const ObjectRemap&)>;
    // Set that may take the value's contents (a text or a list moved into the member).
    using Taker = std::function<bool(void*, Value&)>;

    FieldInfo(std::string name, const TypeDesc& type, Getter get, Setter set, Copier copy,
              const TypeInfo* declaredBy, Taker take = {})
        : name_(std::move(name)),
          type_(&type),
          get_(std::move(get)),
          set_(std::move(set)),
          copy_(std::move(copy)),
          take_(std::move(take)),
          declaredBy_(declaredBy) {}

    const std::string& name() const { return name_; }
    const TypeDesc& type() const { return *type_; }
    // The class whose description lists the field (a base class for inherited fields).
    const TypeInfo* declaredBy() const { return declaredBy_; }
    bool writable() const { return static_cast<bool>(set_); }

    // `self` points at an instance of the class whose fields() list this field came from.
    Value Get(const void* self) const { return get_(self); }
    // False (and nothing changed) when the value does not fit the field.
    bool Set(void* self, const Value& v) const { return set_ && set_(self, v); }
    // Set, leaving `v` in a valid but unspecified state when it fits (its text moved into a
    // text member, say); `v` unchanged when it does not.
    bool Take(void* self, Value& v) const { return take_ ? take_(self, v) : Set(self, v); }
    // Copies the field from one instance to another of the same class (what Set(to, Get(from))
    // does, with references inside the copied tree re-pointed); nothing for read-only fields.
    void Copy(const void* from, void* to, const ObjectRemap& remap) const {
        if (copy_)
            copy_(from, to, remap);
    }

  private:
    std::string name_;
    const TypeDesc* type_;
    Getter get_;
    Setter set_;
    Copier copy_;
    Taker take_;
    const TypeInfo* declaredBy_;
};

// The type of a callable method's one constant argument.
enum class ArgKind : std::uint8_t { None, Bool, Int, Float, String };

const char* ToString(ArgKind kind);

class MethodInfo {
  public:
    using Invoker = std::function<void(void*, const CallArgument&)>;
    MethodInfo(std::string name, ArgKind arg, Invoker invoke)
        : name_(std::move(name)), arg_(arg), invoke_(std::move(invoke)) {}

    const std::string& name() const { return name_; }
    ArgKind argument() const { return arg_; }
    // Whether `a` is the right kind of argument for this method.
    bool Accepts(const CallArgument& a) const;
    // Calls the method; false (nothing called) when the argument does not fit.
    bool Invoke(void* self, const CallArgument& a) const;

  private:
    std::string name_;
    ArgKind arg_;
    Invoker invoke_;
};

class TypeInfo {
  public:
    const std::string& name() const { return name_; }            // "Spinner"
    const std::string& nameSpace() const { return nameSpace_; }  // "Game.Toys"
    const std::string& fullName() const { return fullName_; }    // "Game.Toys.Spinner"
    const TypeInfo* base() const { return base_; }
    // This type or one derived from `other`.
    bool IsA(const TypeInfo& other) const;
    bool isObject() const { return fromObject_ != nullptr; }

    // Fields in declaration order, the base class's first.
    const std::vector<FieldInfo>& fields() const { return fields_; }
    const FieldInfo* FindField(std::string_view name) const;
    const FieldInfo* FindFieldIgnoreCase(std::string_view name) const;
    // Callable methods, the base class's first.
    const std::vector<MethodInfo>& methods() const { return methods_; }
    const MethodInfo* FindMethod(std::string_view name) const;

    bool CanCreate() const { return static_cast<bool>(create_); }
    // A new default-constructed instance, or none for abstract classes.
    std::shared_ptr<void> Create() const { return create_ ? create_() : nullptr; }
    // For object classes: a new instance as an Object, or none.
    std::shared_ptr<Object> CreateObject() const;
    // Same, also giving the instance as a pointer to this class (for FieldInfo::Get/Set/Copy)
    // in `self`, without a cast.
    std::shared_ptr<Object> CreateObject(void*& self) const;
    // For object classes: `obj` as a pointer to this class (for FieldInfo::Get/Set), or none
    // when it is not one.
    void* FromObject(Object* obj) const { return fromObject_ ? fromObject_(obj) : nullptr; }
    const void* FromObject(const Object* obj) const {
        return fromObject_ ? fromObject_(const_cast<Object*>(obj)) : nullptr;
    }

  private:
    template <typename T>
    friend class TypeBuilder;
    friend class Registry;
    TypeInfo() = default;

    std::string name_;
    std::string nameSpace_;
    std::string fullName_;
    const TypeInfo* base_ = nullptr;
    std::type_index cppType_ = typeid(void);
    std::vector<FieldInfo> fields_;
    std::vector<MethodInfo> methods_;
    std::function<std::shared_ptr<void>()> create_;
    std::shared_ptr<Object> (*createObject_)(const std::shared_ptr<void>&) = nullptr;
    void* (*fromObject_)(Object*) = nullptr;
};

// Every described class, by name and by C++ type.
class Registry {
  public:
    // By full name ("Game.Toys.Spinner"), or by short name when only one class has it.
    static const TypeInfo* Find(std::string_view name);
    // True when `name` is a short name that several classes share.
    static bool IsAmbiguous(std::string_view name);
    // The description of an object's own (most derived) class, or none when that class is not
    // described.
    static const TypeInfo* Of(const Object& obj);
    static std::vector<const TypeInfo*> All();

    // Used by the descriptions; a second class with the same full name is refused (logged).
    static void Add(const TypeInfo& type);
    static const TypeInfo* FindCpp(std::type_index cpp);
};

// Whether two names are equal when ASCII letters are compared without case (enum names, field
// names of rows, "true"/"false").
bool EqualsIgnoreCase(std::string_view a, std::string_view b);

}  // namespace engine::reflect
