#include "core/common/file_failure.h"

#include <algorithm>
#include <cerrno>
#include <iterator>

#include "core/common/os_files.h"

namespace strikeout {
namespace {

struct SystemReason {
    int errorNumber;
    const char* reason;
};

constexpr SystemReason kSystemReasons[] = {
    {ENOSPC, "磁盘已满"},
#ifdef EDQUOT
    {EDQUOT, "超出磁盘配额"},
#endif
    {EROFS, "只读文件系统"},
    {EACCES, "没有权限"},
    {EPERM, "没有权限"},
    {ENOENT, "没有这个文件或文件夹"},
    {ENOTDIR, "路径中有一段不是文件夹"},
    {EISDIR, "这是一个文件夹"},
    {ENAMETOOLONG, "文件名太长"},
    {EFBIG, "文件太大"},
    {EIO, "读写设备出错"},
    {ENXIO, "设备不存在"},
    {ENODEV, "设备不存在"},
    {EMFILE, "打开的文件太多"},
    {ENFILE, "打开的文件太多"},
    {ELOOP, "符号链接太多层"},
    {EBUSY, "文件正被占用"},
    {ETXTBSY, "文件正被占用"},
    {ENOMEM, "内存不足"},
    {EINVAL, "文件名或操作无效"},
    {EEXIST, "文件已经存在"},
    {EXDEV, "不在同一个文件系统上"},
    {EAGAIN, "暂时无法读写"},
};

}  // namespace

std::string systemReason(int errorNumber) {
    const auto* found =
        std::find_if(std::begin(kSystemReasons), std::end(kSystemReasons),
                     [&](const SystemReason& r) { return r.errorNumber == errorNumber; });
    if (found != std::end(kSystemReasons)) {
        return found->reason;
    }
    return "系统错误 " + std::to_string(errorNumber);
}

std::string systemReason(const std::error_code& error) {
    return systemReason(error.category() == std::system_category()
                            ? errnoOfSystemFailure(error.value())
                            : error.value());
}

std::string fileReadFailure(const std::string& path, const std::string& reason) {
    return "无法读取文件 " + path + "：" + reason;
}

std::string fileWriteFailure(const std::string& path, const std::string& reason) {
    return "无法写入文件 " + path + "：" + reason;
}

}  // namespace strikeout
