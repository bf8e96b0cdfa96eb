#pragma once
// Everything of the content module: fields, registries, catalogue, documents, assets, instantiation.
#include "engine/content/Archive.h"
#include "engine/content/AssetRef.h"
#include "engine/content/Assets.h"
#include "engine/content/Catalog.h"
#include "engine/content/DataAsset.h"
#include "engine/content/Document.h"
#include "engine/content/Instantiate.h"
#include "engine/content/JsonFile.h"
#include "engine/content/Registry.h"
