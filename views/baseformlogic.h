#pragma once

class Frame;

// How the main window drives a record view during an import. Not a QObject: every view is a
// QWidget first and a BaseFormLogic second.
//
// The view owns currentFrame, the frame that goes with its next record request. A frame that
// was sent may still be in the worker's hands when the view lets go of it (an import stopped or
// the window closed with a request outstanding), so frames are always dropped through
// Frame::dispose(), never deleted.
class BaseFormLogic
{
public:
    virtual ~BaseFormLogic();

    virtual int currentPage() = 0;
    virtual void setCurrentPage(int page) = 0;
    virtual Frame *frame() = 0;
    virtual int nextRecordIndex() = 0;
    // Takes the record parsed into the current frame, then replaces the frame.
    virtual void addFrameRecord();
    virtual void gotoPage(int num) = 0;
    virtual void newFrame() = 0;
    // Replaces the current frame; a record parsed into it and not yet taken is dropped.
    virtual void resetFrame();
    virtual void clearRecords() = 0;

protected:
    BaseFormLogic() = default;
    BaseFormLogic(const BaseFormLogic &) = delete;
    BaseFormLogic &operator=(const BaseFormLogic &) = delete;

    Frame *currentFrame = nullptr;
};
