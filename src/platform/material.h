#pragma once
// A material: a tint colour and named textures ("_MainTex", "_MaskTex"). A plain shared object:
// renderers and game code hold std::shared_ptr<Material>, and a change is seen by every holder at
// the next frame.
#include <map>
#include <memory>
#include <string>

#include "platform/math.h"
#include "platform/texture.h"

namespace zentle {

struct Material {
    Color color = Color::white();
    std::map<std::string, std::shared_ptr<Texture>> textures;

    static std::shared_ptr<Material> create(std::shared_ptr<Texture> mainTexture = nullptr, Color color = Color::white());
    /// Null removes the texture.
    void setTexture(const std::string& name, std::shared_ptr<Texture> tex);
    /// Null when the material has none under that name.
    std::shared_ptr<Texture> getTexture(const std::string& name) const;
    std::shared_ptr<Texture> mainTexture() const { return getTexture("_MainTex"); }
    void setMainTexture(std::shared_ptr<Texture> tex) { setTexture("_MainTex", std::move(tex)); }
};

}  // namespace zentle
