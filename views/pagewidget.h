#pragma once

#include <QList>
#include <QWidget>

class QHBoxLayout;
class QPushButton;

namespace Ui {
class PageWidget;
}

// The page bar under a record view: previous, first, a window of page buttons between
// ellipses, last, next, and a field to type a page number. Hidden below two pages.
class PageWidget : public QWidget
{
    Q_OBJECT

public:
    explicit PageWidget(QWidget *parent = nullptr);
    ~PageWidget() override;

signals:
    void gotoPage(int pageNum);

public slots:
    void setPageCount(int value);
    int returncurrentPage();
    // Only the number; the buttons follow at the next change.
    void reSetcurrentPage();

private slots:
    void onPageButtonChecked(bool checked);
    void on_preBtn_clicked();
    void on_nextBtn_clicked();
    void on_lineEdit_editingFinished();
    void on_okButton_clicked();

private:
    void addPageButton(int page, int index);
    void updatePageButtons();
    void checkEndButtons();
    void gotoTypedPage();

    Ui::PageWidget *ui;
    int pageCount = 1;
    int currentPage = 1;
    QList<QPushButton *> pageButtons;
    QHBoxLayout *pageLayout = nullptr;
    // The page button whose click is being handled; it must outlive that handling.
    QPushButton *clickedButton = nullptr;
};
