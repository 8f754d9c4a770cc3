/*
 * Lets the user move between pages by numbered buttons, by single steps or by a typed number. Each
 * way sets currentPage, rebuilds the middle buttons and emits gotoPage(). The first and last
 * buttons are permanent, while those between are thrown away and made anew. setPageCount() leaves
 * currentPage as it is, so a caller starting over resets it beforehand.
 */
#include "pagewidget.h"
#include "ui_pagewidget.h"

#include <QHBoxLayout>
#include <QPushButton>

namespace {

const char PageButtonStyle[] = "QPushButton{ font-family:'Arial';font-size:16px;}";

// Layout positions: 3 is the first slot after firstBtn; past 7 pages the window of middle
// buttons starts after beforeEllipsisLabel.
constexpr int MaxPagesWithoutEllipsis = 7;
constexpr int FirstWindowPosition = 4;

} // namespace

PageWidget::PageWidget(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::PageWidget)
{
    // Also connects the slots named on_..., by object and signal name, so a renamed one is no
    // longer called.
    ui->setupUi(this);
    pageLayout = ui->horizontalLayout;
    connect(ui->firstBtn, &QPushButton::clicked, this, &PageWidget::onPageButtonChecked);
    connect(ui->lastBtn, &QPushButton::clicked, this, &PageWidget::onPageButtonChecked);
    ui->firstBtn->setStyleSheet(PageButtonStyle);
    ui->lastBtn->setStyleSheet(PageButtonStyle);
}

PageWidget::~PageWidget()
{
    delete ui;
}

void PageWidget::setPageCount(int value)
{
    pageCount = value;
    updatePageButtons();
}

int PageWidget::returncurrentPage()
{
    return currentPage;
}

// Changes only the number; the buttons show the old page until the next rebuild.
void PageWidget::reSetcurrentPage()
{
    currentPage = 1;
}

void PageWidget::addPageButton(int page, int index)
{
    auto *button = new QPushButton(QString::number(page), this);
    button->setStyleSheet(PageButtonStyle);
    button->setCheckable(true);
    button->setMinimumWidth(20);
    button->setMinimumHeight(20);
    connect(button, &QPushButton::clicked, this, &PageWidget::onPageButtonChecked);
    pageLayout->insertWidget(index, button);
    // A child added after its parent was shown stays hidden unless shown itself.
    button->show();
    pageButtons.append(button);
}

void PageWidget::updatePageButtons()
{
    for (QPushButton *button : qAsConst(pageButtons)) {
        disconnect(button, &QPushButton::clicked, this, &PageWidget::onPageButtonChecked);
        pageLayout->removeWidget(button);
        // During a click this runs inside that button's own signal, which still needs the object
        // afterwards, so its deletion waits for the event loop.
        if (button == clickedButton) {
            button->hide();
            button->deleteLater();
        } else {
            delete button;
        }
    }
    pageButtons.clear();

    if (pageCount < 2) {
        hide();
        return;
    }
    show();
    ui->lastBtn->setText(QString::number(pageCount));

    if (pageCount <= MaxPagesWithoutEllipsis) {
        ui->beforeEllipsisLabel->hide();
        ui->afterEllipsisLabel->hide();
        // Page 2 goes to position 3, page 3 to 4 and so on. With two pages there is nothing
        // between the end buttons.
        for (int page = 2; page < pageCount; ++page)
            addPageButton(page, page + 1);
    } else {
        ui->afterEllipsisLabel->setVisible(pageCount - currentPage > 3);
        ui->beforeEllipsisLabel->setVisible(currentPage > 4);
        // Of 20 pages, page 10 shows 9 to 11 between both ellipses, page 3 shows 2 to 5 with only
        // the later one, and page 18 shows 15 to 19 with only the earlier one.
        int from = currentPage - 1;
        int to = currentPage + 1;
        if (currentPage < 5) {
            from = 2;
            to = 5;
        } else if (currentPage >= pageCount - 3) {
            from = pageCount - 5;
            to = pageCount - 1;
        }
        for (int page = from; page <= to; ++page)
            addPageButton(page, FirstWindowPosition + page - from);
    }

    ui->firstBtn->setChecked(currentPage == 1);
    ui->lastBtn->setChecked(currentPage == pageCount);
    for (QPushButton *button : qAsConst(pageButtons))
        button->setChecked(button->text().toInt() == currentPage);
}

void PageWidget::onPageButtonChecked(bool)
{
    auto *button = qobject_cast<QPushButton *>(sender());
    if (!button)
        return;
    // The text is the only record of a button's page, so it has to stay a bare number.
    const int page = button->text().toInt();
    if (page == currentPage) {
        button->setChecked(true); // the click has just unchecked it
        return;
    }
    ui->firstBtn->setChecked(page == 1);
    ui->lastBtn->setChecked(page == pageCount);
    for (QPushButton *other : qAsConst(pageButtons)) {
        if (other != button)
            other->setChecked(false);
    }

    currentPage = page;
    // Set before the signal, because a receiver that calls setPageCount() rebuilds the buttons
    // too.
    clickedButton = button;
    emit gotoPage(page);
    updatePageButtons();
    clickedButton = nullptr;
}

void PageWidget::checkEndButtons()
{
    ui->firstBtn->setChecked(currentPage == 1);
    ui->lastBtn->setChecked(currentPage == pageCount);
}

void PageWidget::on_preBtn_clicked()
{
    ui->lastBtn->setChecked(false);
    if (currentPage > 1) {
        --currentPage;
        updatePageButtons();
        emit gotoPage(currentPage);
    }
    checkEndButtons();
}

void PageWidget::on_nextBtn_clicked()
{
    if (currentPage < pageCount) {
        ++currentPage;
        updatePageButtons();
        emit gotoPage(currentPage);
    }
    checkEndButtons();
}

void PageWidget::gotoTypedPage()
{
    bool ok = false;
    const int page = ui->lineEdit->text().toInt(&ok);
    // Anything but a number in range is ignored, though the field is still cleared.
    if (ok && page >= 1 && page <= pageCount) {
        currentPage = page;
        updatePageButtons();
        emit gotoPage(currentPage);
        checkEndButtons();
    }
    // Leaving the field by clicking the button can run this twice; the second run finds no number
    // and does not emit again.
    ui->lineEdit->setText(QString());
}

void PageWidget::on_lineEdit_editingFinished()
{
    gotoTypedPage();
}

void PageWidget::on_okButton_clicked()
{
    gotoTypedPage();
}
