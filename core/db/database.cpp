#include "core/db/database.h"

#include <cstring>
#include <filesystem>

#include <sqlite3.h>

#include "core/db/migrations.h"
#include "core/db/schema.h"
#include "core/db/statement.h"

namespace strikeout {

Database::~Database() {
    close();
}

void Database::close() {
    if (handle_ != nullptr) {
        sqlite3_close_v2(handle_);
        handle_ = nullptr;
    }
}

Status Database::openHandle(const std::string& path, int flags) {
    close();
    sqlite3* handle = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &handle, flags | SQLITE_OPEN_FULLMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        std::string message = handle ? sqlite3_errmsg(handle) : sqlite3_errstr(rc);
        sqlite3_close_v2(handle);
        return Error{message};
    }
    handle_ = handle;
    sqlite3_busy_timeout(handle_, 5000);
    sqlite3_update_hook(handle_, &Database::onRowChanged, this);
    return success();
}

Status Database::open(const std::string& path) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        return Error{"找不到数据库文件：" + path};
    }
    if (auto opened = openHandle(path, SQLITE_OPEN_READWRITE); !opened) {
        return opened;
    }
    if (!execute("PRAGMA journal_mode=WAL")) {
        std::string message = lastError_;
        close();
        return Error{path + " 不是本程序的数据库文件（" + message + "）"};
    }
    if (auto checked = checkSchema(*this); !checked) {
        close();
        return checked;
    }
    if (auto migrated = migrate(*this); !migrated) {
        close();
        return migrated;
    }
    return success();
}

Status Database::create(const std::string& path) {
    std::error_code ec;
    if (std::filesystem::exists(path, ec)) {
        return Error{"文件已经存在：" + path};
    }
    if (auto opened = openHandle(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE); !opened) {
        return opened;
    }
    if (!execute("PRAGMA journal_mode=WAL")) {
        std::string message = lastError_;
        close();
        return Error{message};
    }
    if (auto made = createSchema(*this); !made) {
        close();
        return made;
    }
    if (auto migrated = migrate(*this); !migrated) {
        close();
        return migrated;
    }
    return success();
}

bool Database::execute(std::string_view sql, const SqlParams& params) {
    if (handle_ == nullptr) {
        lastError_ = "没有打开数据库";
        return false;
    }
    auto statement = prepare(*this, sql, params);
    if (!statement) {
        return false;
    }
    int rc;
    while ((rc = sqlite3_step(statement.get())) == SQLITE_ROW) {
    }
    if (rc != SQLITE_DONE) {
        lastError_ = sqlite3_errmsg(handle_);
        return false;
    }
    return true;
}

int Database::lastChanges() const {
    return handle_ ? sqlite3_changes(handle_) : 0;
}

void Database::onRowChanged(void* self, int, const char*, const char* table, long long) {
    if (std::strcmp(table, "openorder") == 0) {
        static_cast<Database*>(self)->drawsVersion_.fetch_add(1, std::memory_order_acq_rel);
    }
}

}  // namespace strikeout
