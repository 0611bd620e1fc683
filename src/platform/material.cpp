/*
 * Stores and looks up a material's textures by name; setting null erases the entry instead of
 * keeping an empty one, and a missing name reads as null.
 */
#include "platform/material.h"

namespace zentle {

std::shared_ptr<Material> Material::create(std::shared_ptr<Texture> mainTexture, Color color) {
    auto m = std::make_shared<Material>();
    m->color = color;
    if (mainTexture) m->setMainTexture(std::move(mainTexture));
    return m;
}

void Material::setTexture(const std::string& name, std::shared_ptr<Texture> tex) {
    if (tex) textures[name] = std::move(tex);
    else textures.erase(name);
}

std::shared_ptr<Texture> Material::getTexture(const std::string& name) const {
    auto it = textures.find(name);
    return it == textures.end() ? nullptr : it->second;
}

}  // namespace zentle
