/*
 * Drops the view's current frame through Frame::dispose() and has the subclass supply the next.
 */
#include "baseformlogic.h"

#include "frame.h"

BaseFormLogic::~BaseFormLogic()
{
    Frame::dispose(currentFrame);
}

void BaseFormLogic::addFrameRecord()
{
    resetFrame();
}

void BaseFormLogic::resetFrame()
{
    Frame::dispose(currentFrame);
    currentFrame = nullptr;
    newFrame();
}
