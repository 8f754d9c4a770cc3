#include "devdatas.h"

DevDatas *DevDatas::instance()
{
    // Never destroyed: the worker thread may still read it while the process ends.
    static DevDatas *const datas = new DevDatas;
    return datas;
}
