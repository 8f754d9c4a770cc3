#pragma once

// Queued signals hand data from one thread to another through Qt's event queue, whose
// synchronisation (futexes inside an uninstrumented Qt) ThreadSanitizer cannot see. Under TSan,
// every event delivery acquires one shared token and publish() releases it, so that whatever a
// thread wrote before publish() and a queued emission counts as ordered before what the
// receiving slot reads. In other builds both do nothing.
namespace ThreadHandoff {

// Hooks the event delivery; call once, before other threads deliver events.
void install();
// Call after writing the data a queued signal hands over, before emitting it.
void publish();

} // namespace ThreadHandoff
