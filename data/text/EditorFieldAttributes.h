/*
 * Holds drawing settings as plain structs that share one base, which carries the sort key. The few
 * constructors only fill in fields, and a named colour is turned into a value through ColorEx at
 * that point. Method, field and type names are kept as text, so nothing here checks that they
 * exist.
 */
#pragma once
// The editor's field-drawing attributes: plain settings that the editor reads when it draws a
// field. Nothing here acts at run time.
#include <climits>
#include <string>
#include <vector>

#include "data/text/ColorEx.h"
#include "engine/core/Math.h"

namespace Rook::Inspector {

// Every attribute has a drawing order; lower draws first.
struct InspectorAttribute {
    int order = 0;
};

struct BackgroundAttribute : InspectorAttribute {
    engine::Color color;
    // INT_MAX is the largest possible order, so a background made from a name sorts after every
    // attribute with a smaller one.
    explicit BackgroundAttribute(ColorEnum named) : color(ColorEx::GetColorByEnum(named)) {
        order = INT_MAX;
    }
    BackgroundAttribute(float r, float g, float b) : color{r, g, b, 1.f} {}
};

// Zero means Error here, not None, so a value-initialised CommentType is an error; the field below
// therefore names None as its default.
enum class CommentType { Error = 0, Info = 1, None = 2, Warning = 3 };
struct CommentAttribute : InspectorAttribute {
    std::string comment;
    CommentType type = CommentType::None;
    CommentAttribute(std::string text, CommentType kind, int drawOrder = 0)
        : comment(std::move(text)), type(kind) {
        // order belongs to the base, so it cannot appear in this constructor's initialiser list
        // and is assigned in the body.
        order = drawOrder;
    }
};

enum class Style { Box = 0, Line = 1 };
enum class Alignment { Left = 0, Center = 1, Right = 2 };
struct ComplexHeaderAttribute : InspectorAttribute {
    std::string text;
    Style style = Style::Box;
    Alignment textAlignment = Alignment::Left;
    engine::Color textColor = engine::Color::white();
    engine::Color backgroundColor = engine::Color::black();
    // One above the smallest 32-bit int, so the header sorts ahead of everything except an
    // attribute whose order is INT_MIN.
    ComplexHeaderAttribute() { order = -2147483647; }
};

// Without a constructor this is an aggregate, and positional braces begin with the base: {{5},
// "Go", "OnGo"} sets order 5, then the text and the function.
struct ButtonAttribute : InspectorAttribute {
    std::string buttonText, buttonFunction;
    bool hideVariable = false;
};
struct ImageButtonAttribute : InspectorAttribute {
    std::string imagePath, buttonFunction;
    bool hideVariable = false;
};
struct ImageAttribute : InspectorAttribute {
    std::string imagePath;
    Alignment alignment = Alignment::Center;
};
struct ChangeCheckCallbackAttribute : InspectorAttribute {
    std::string callback;  // the name of the method to call
};

enum class PathOptions { RelativeToAssets = 0, RelativeToResources = 1, FilenameOnly = 2 };
struct AssetPathAttribute : InspectorAttribute {
    std::string assetType;  // the full name of the asset class
    PathOptions pathOptions = PathOptions::RelativeToAssets;
};

struct ComponentSelectionAttribute : InspectorAttribute {
    std::string componentType, fieldName;
    std::vector<std::string> requiredValues;
    std::string defaultObject;
    bool isTemplate = false;
};

enum class ConditionType { IsNotNull = 0, Bool = 1, IntOrEnum = 2, FloatRange = 3 };
// Carries the operands of several kinds of condition side by side, with conditionType as the
// selector. Operands left unset stay false, zero or empty, so an untouched range runs from 0 to 0.
struct HideConditionalAttribute : InspectorAttribute {
    ConditionType conditionType = ConditionType::IsNotNull;
    std::string variableName;
    bool boolValue = false;
    std::vector<int> enumValues;
    float minValue = 0.f, maxValue = 0.f;
    bool isNotNull = false;
};

struct ReorderableListAttribute : InspectorAttribute {
    std::string upArrowIcon, downArrowIcon, plusIcon, minusIcon;
    bool showArrows = true, showAddRemove = true;
};
// A different type from the SceneSelectionAttribute marker below: this one carries a path, that
// one only the inherited order.
struct SceneSelectionAttributeAttribute : InspectorAttribute {
    std::string BasePath;
};
struct TagListAttribute : InspectorAttribute {
    bool canDeleteFirstElement = true;
};

// Markers.
struct ColorHtmlPropertyAttribute : InspectorAttribute {};
struct SceneSelectionAttribute : InspectorAttribute {};
struct EnumMaskAttribute : InspectorAttribute {};
struct HideVariableAttribute : InspectorAttribute {};
struct LayerAttribute : InspectorAttribute {};
struct TagAttribute : InspectorAttribute {};
struct NMBColorAttribute : InspectorAttribute {};
struct NMBNameAttribute : InspectorAttribute {};
struct NamedComponentAttribute : InspectorAttribute {};

// An editor tool without run-time behaviour.
class ApplySelectedTemplates {};

}  // namespace Rook::Inspector
