#pragma once

// Ids of the pictures linked into the programs as RCDATA resources. Plain macros: the resource
// compiler reads this file too (images.rc.in).
#define NESK_BRAND_IMAGE_ID 201
#define NESK_SILK_MATERIAL_ID 202
