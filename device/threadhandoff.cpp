/*
 * Tells ThreadSanitizer that work published before an event happens before its delivery; in other
 * builds both calls do nothing.
 */
#include "threadhandoff.h"

#if defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define FOTAVIX_TSAN 1
#endif
#endif
#if defined(__SANITIZE_THREAD__)
#define FOTAVIX_TSAN 1
#endif

#ifdef FOTAVIX_TSAN
#include <qnamespace.h>
#include <sanitizer/tsan_interface.h>

namespace {
// Only its address matters, as the key that pairs release with acquire.
char token;

bool acquireOnDelivery(void **)
{
    __tsan_acquire(&token);
    return false; // deliver the event as usual
}
} // namespace

void ThreadHandoff::install()
{
    QInternal::registerCallback(QInternal::EventNotifyCallback, acquireOnDelivery);
}

void ThreadHandoff::publish()
{
    __tsan_release(&token);
}
#else
void ThreadHandoff::install() {}
void ThreadHandoff::publish() {}
#endif
