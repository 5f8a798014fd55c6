/*
 * Runs thumbnail decodes on a background pool and delivers each result on the UI thread through
 * the foreground executor's poster. `pool` is captured by reference, so it must outlive the
 * returned StartThumbnail.
 */
#include "studio/panel/home/thumbnail_jobs.h"

#include <memory>
#include <utility>

#include "studio/panel/home/thumbnail_decode.h"
#include "ui/view/task.h"

namespace nesk::studio::panel {

StartThumbnail thumbnails_on_pool(ui::BackgroundPool& pool, ui::ForegroundExecutor& ui, ThumbnailDecoder decode) {
  return [&pool, poster = ui.poster(), decode = std::move(decode)](const ThumbnailKey& key, ThumbnailDone done) {
    pool.submit([poster, decode, key, done = std::move(done)] {
      auto job = [&] { return decode(key); };
      // The result is held in a shared_ptr, so the posted callback carries only a pointer and
      // moves the result out once it runs.
      auto result = std::make_shared<ThumbnailResult>(ui::run_guarded(job));
      // `done` runs on the UI thread, never on the pool thread that decoded.
      poster.post([done, result] { done(std::move(*result)); });
    });
  };
}

StartThumbnail thumbnails_on_pool(ui::BackgroundPool& pool, ui::ForegroundExecutor& ui) {
  // The default decoder reads the file at the key's path, at the key's device size.
  return thumbnails_on_pool(pool, ui, [](const ThumbnailKey& key) { return decode_thumbnail(key.path, key.size); });
}

}  // namespace nesk::studio::panel
