#pragma once
// The pictures built into the program, looked up by name ("PicStartPage") and loaded on
// first use, or all at once on worker threads from the start of the program so that
// they are ready when the layouts ask for them. The file's ending picks the decoder:
// .bmp a TBitmap, .jpg a TJpegImage.

#include "media/graphics.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <future>
#include <memory>
#include <thread>
#include <vector>

struct TCheckedPicture;

class TPictureStore {
public:
    // Pictures are looked for as <folder>/<Name>.bmp or <folder>/<Name>.jpg.
    explicit TPictureStore(QString folder = QStringLiteral(":/pictures"));
    ~TPictureStore();
    TPictureStore(const TPictureStore &) = delete;
    TPictureStore &operator=(const TPictureStore &) = delete;

    // The program's own pictures, shared by every window of the process.
    static TPictureStore &BuiltIn();

    // Loads every picture on worker threads; Get then waits for the one it wants.
    // The files are read here, the threads only decode, and they create no QObject.
    void LoadAllInBackground();

    TResult<TGraphicRef> Get(const QString &name);
    QStringList Names() const;

private:
    using Loaded = TResult<TGraphicRef>;
    QString m_folder;
    // Pictures the build already checked (see media/checkedpictures.h); shared with the workers.
    std::shared_ptr<const QHash<QString, TCheckedPicture>> m_checked;
    QHash<QString, TGraphicRef> m_loaded;
    QHash<QString, std::shared_future<Loaded>> m_loading;
    std::vector<std::thread> m_workers;
};
