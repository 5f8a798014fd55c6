#pragma once

#include <functional>

#include "studio/panel/home/thumbnails.h"
#include "ui/view/background_pool.h"
#include "ui/view/foreground_executor.h"

namespace nesk::studio::panel {

using ThumbnailDecoder = std::function<ThumbnailResult(const ThumbnailKey& key)>;

// Decodes on the pool and hands each result to the UI thread's executor, which calls `done`
// there; an executor already gone drops it.
StartThumbnail thumbnails_on_pool(ui::BackgroundPool& pool, ui::ForegroundExecutor& ui, ThumbnailDecoder decode);

// The same with the file decoder of the home page.
StartThumbnail thumbnails_on_pool(ui::BackgroundPool& pool, ui::ForegroundExecutor& ui);

}  // namespace nesk::studio::panel
