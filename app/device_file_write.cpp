#include "device_file_write.h"

#include "editor/core/safe_file_write.h"

#include <QIODevice>

#include <cstring>
#include <string_view>

namespace quorvel {

namespace {

/// The new file as a device for a writer of the toolkit: every byte goes
/// straight to the sink, and a refused write keeps the system's own reason
/// (a buffered file of the toolkit reports a full disk as an unknown error).
class TSinkDevice final : public QIODevice {
public:
    explicit TSinkDevice(TFileSink& sink) : sink_(sink) {
        open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    }

protected:
    qint64 readData(char* /*data*/, qint64 /*size*/) override { return -1; }
    qint64 writeData(const char* data, qint64 size) override {
        if (!sink_.Write(std::string_view(data, static_cast<std::size_t>(size)))) {
            setErrorString(QString::fromLocal8Bit(std::strerror(sink_.Error())));
            return -1;
        }
        return size;
    }

private:
    TFileSink& sink_;
};

} // namespace

bool WriteFileThroughDevice(const std::filesystem::path& file,
                            const std::function<bool(QIODevice& device)>& write) {
    return ReplaceFileWith(file.string(), [&](TFileSink& sink) {
        TSinkDevice device(sink);
        return write(device);
    });
}

} // namespace quorvel
