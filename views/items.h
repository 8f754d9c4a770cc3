#pragma once

#include <QList>
#include <QObject>
#include <QVector>

// The signal half of the paging container (a class template cannot carry a meta-object).
class Agent : public QObject
{
    Q_OBJECT

signals:
    void pageCountChanged(int pageCount);
};

// A view's records in pages of at most PageSize. Only the page on screen has rows, so every
// other record costs just its stored value; pages are vectors so a record is stored inline.
template <typename T>
class Items : public Agent
{
public:
    static constexpr int PageSize = 100;

    int count() const
    {
        return pages.isEmpty() ? 0 : (pages.size() - 1) * PageSize + pages.last().size();
    }

    int pageCount() const { return pages.size(); }

    // 1-based; the caller checks the range.
    const QVector<T> &page(int num) const { return pages.at(num - 1); }

    // Appends to the last page, or opens a new one (making it current when it is the first).
    // Returns the record's row within its page when that page is on screen, otherwise -1.
    int append(const T &record)
    {
        if (pages.isEmpty() || pages.last().size() >= PageSize) {
            pages.append(QVector<T>());
            pages.last().reserve(PageSize);
            pages.last().append(record);
            if (pages.size() == 1)
                currentPage = 1;
            emit pageCountChanged(pages.size());
        } else {
            pages.last().append(record);
        }
        return currentPage == pages.size() ? pages.last().size() - 1 : -1;
    }

    void clear()
    {
        pages.clear();
        pages.squeeze();
        currentPage = 0;
        emit pageCountChanged(0);
    }

    // Every record, page by page (what a report writer takes).
    QList<T> allItems() const
    {
        QList<T> all;
        all.reserve(count());
        for (const QVector<T> &p : pages)
            for (const T &record : p)
                all.append(record);
        return all;
    }

    // The page on screen, 1-based; 0 while there is no page.
    int currentPage = 0;

private:
    QVector<QVector<T>> pages;
};
