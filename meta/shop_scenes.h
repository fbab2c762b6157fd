#pragma once
// The hub's shop scenes: "upgrade", "shipyard" and "buy".
namespace meta {

void registerShopScenes();

}  // namespace meta
