#pragma once
// A full-screen step after a camera draws: a behaviour on the camera's object that gets the
// camera's fresh picture and writes what the camera's target keeps.
//
// For a camera that draws into a render texture, the renderer calls OnRenderImage of every
// enabled image effect on the camera's object, in component order, right after the camera has
// drawn: `source` holds the picture just drawn, `destination` is the camera's target, and
// whatever the effect leaves in the destination is what the target shows (and what the next
// effect gets as its source). An effect that writes nothing leaves the target empty.
namespace engine {

class RenderTexture;

class IImageEffect {
  public:
    virtual ~IImageEffect() = default;
    virtual void OnRenderImage(RenderTexture& source, RenderTexture& destination) = 0;
};

}  // namespace engine
