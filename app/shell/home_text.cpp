#include "app/shell/home_text.h"

#include <QDir>

#include "app/shell/game_texts.h"

namespace strikeout {
namespace {

QString ball(int number, const char* colour) {
    return QStringLiteral("<span style=\"color:%1; font-weight:bold\">%2</span>")
        .arg(QString::fromLatin1(colour))
        .arg(number, 2, 10, QLatin1Char('0'));
}

QString fromView(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QString gameHtml(const Game& game) {
    return QStringLiteral(
               "<p>游戏：<b>%1</b>（%6 %2 选 %3，%7 %4 选 %5；窗口右上角的“游戏”"
               "按钮可以切换）</p>")
        .arg(fromView(game.name))
        .arg(game.reds)
        .arg(game.redsDrawn)
        .arg(game.blues)
        .arg(game.bluesDrawn)
        .arg(fromView(game.words.red), fromView(game.words.blue));
}

QString stateHtml(const HomeFacts& facts) {
    const QString path = QDir::toNativeSeparators(facts.databasePath).toHtmlEscaped();
    const QString game = gameHtml(*facts.game);
    if (!facts.databaseOpen) {
        return game + QStringLiteral(
                          "<p>数据库：<b>没有打开</b>（%1）。没有数据库文件时，程序启动时会提出用随"
                          "程序附带的开奖记录新建一个。</p>")
                          .arg(path);
    }
    QString html = game + QStringLiteral("<p>数据库：%1<br>开奖记录 %2 期，公式库 %3 条。</p>")
                              .arg(path)
                              .arg(facts.draws)
                              .arg(facts.formulas);
    if (facts.newest) {
        const Draw& d = *facts.newest;
        QString balls;
        const Game& game = *facts.game;
        for (int k = 0; k < game.redsDrawn; ++k) {
            balls += ball(d.reds[static_cast<std::size_t>(k)], "#c81e1e") + QStringLiteral(" ");
        }
        balls += QStringLiteral("+ ") + ball(d.blue, "#1e46c8");
        if (game.bluesDrawn > 1) {
            balls += QStringLiteral(" ") + ball(d.blue2, "#1e46c8");
        }
        html += QStringLiteral("<p>最新一期：第 %1 期（%2）&nbsp;&nbsp;%3</p>")
                    .arg(QString::fromStdString(d.issue).toHtmlEscaped(),
                         QString::fromStdString(d.date).toHtmlEscaped(), balls);
    } else {
        html += QStringLiteral("<p>还没有开奖记录：到“开奖记录”页点“更新”。</p>");
    }
    return html;
}

QString code(std::string_view name) {
    return QStringLiteral("<code>%1</code>").arg(fromView(name));
}

// "<code>红1</code> 到 <code>红6</code>、<code>蓝</code>": the names a formula reads.
QString formulaNames(const Game& game) {
    QString names = code(game.redNames[0]) + QStringLiteral(" 到 ") +
                    code(game.redNames[static_cast<std::size_t>(game.redsDrawn) - 1]);
    for (int k = 0; k < game.bluesDrawn; ++k) {
        names += QStringLiteral("、") + code(game.blueNames[static_cast<std::size_t>(k)]);
    }
    return names;
}

QString foldRanges(const Game& game) {
    return QStringLiteral("1–%1（%2）或 1–%3（%4）")
        .arg(game.reds)
        .arg(fromView(game.words.red))
        .arg(game.blues)
        .arg(fromView(game.words.blue));
}

QString formulaExample(const Game& game) {
    return QStringLiteral("<code>%1+%2*3</code>、<code>(%3+期号)%%4</code>")
        .arg(fromView(game.redNames[0]), fromView(game.redNames[1]), fromView(game.blueNames[0]))
        .arg(game.blues);
}

// The blue modes are a game of one back number's: 单双 and 大小 with its halves.
QString blueModes(const Game& game) {
    if (game.bluesDrawn != 1) {
        return {};
    }
    const int half = game.blues / 2;
    return QStringLiteral(
               "<b>单双</b>、<b>大小</b>：%1的两种杀法，杀单或双、杀大（%2–%3）或小"
               "（1–%4）。")
        .arg(fromView(game.words.blue))
        .arg(half + 1)
        .arg(game.blues)
        .arg(half);
}

}  // namespace

QString homeHtml(const HomeFacts& facts) {
    const Game& game = *facts.game;
    const QString red = fromView(game.words.red);
    const QString blue = fromView(game.words.blue);
    return QStringLiteral(
               "<h2>%2</h2>"
               "%1"
               "<h3><a name=\"guide\"></a>各页做什么</h3>"
               "<ul>"
               "<li><b>公式管理</b>：输入公式，按回车或“验证公式”用全部开奖记录回测，满意就"
               "“添加公式”存入公式库；“加载公式”后可以回测整个公式库；右边列出冷热号。</li>"
               "<li><b>%3</b> / <b>%4</b>：按准确率、最高连对或连错、当前连对或连错"
               "搜索公式库，勾选公式后“计算结果”得出下一期要杀的号码，“统计”数出每个号码被"
               "杀的次数；公式可以导出、导入。</li>"
               "<li><b>投注</b>：把%5页、%6页计算后剩下的号码（或自己输入的号码）变成注单。"
               "缩水条件同时给出保留的组合占比和历史开奖占比，两者相近就是与随机相同；旋转矩阵"
               "（中m保t）在显示前逐一验证保证成立；注单可以复制、保存；“打开…”读入注单文件，选一期"
               "“对奖”看每注中了什么。</li>"
               "<li><b>开奖记录</b>：查看开奖记录，“更新”从开奖网站读入新的一期（“停止”可中止），"
               "也可以手工添加或改正一期（期号已存在时先问再改），或“导入”浏览器保存的开奖文件；"
               "右键可删除。</li>"
               "<li><b>分析</b>：把公式和随机比较。“公式库与随机”看整个公式库里有多少公式好于随机；"
               "“单条公式走势”画出一条公式的准确率随期数的变化和它的 p 值；“策略回测”按搜索条件"
               "逐期选公式、杀号，看杀对的比例；“号码频率”统计各号码开出的次数；“公式挖掘”随机"
               "生成公式，用较早的开奖记录挑选、用最近留出的几期检验，勾选后“加入公式库”。</li>"
               "<li><b>我的投注</b>：开奖前记下自己买的号码（输入或从注单文件），开奖后自动对奖；"
               "合计花费、中奖和净额，与随机买同样多注的平均和九成结果的范围相比。开奖后才记下的"
               "号码只留作备查，不计入合计；记录不能改，开奖前可以撤回。</li>"
               "</ul>"
               "<p>窗口右上角：<b>≡</b> 打开主菜单（关于、帮助、数据库位置），<b>?</b> 回到这份"
               "说明。</p>"
               "<h3>词语</h3>"
               "<p><b>杀号</b>：预计下一期不会开出的号码。<b>连对</b> / <b>连错</b>：公式最近连续"
               "杀对 / "
               "杀错的期数。<b>准确率</b>：公式在全部开奖记录上杀对的比例。%7<b>杀尾</b>：预计"
               "下一期不会开出的尾数，尾数相同的号码一起杀掉。<b>定胆</b>：预计下一期会开出的号码。"
               "</p>"
               "<h3>公式怎么写</h3>"
               "<p>公式是对一期号码的算式：%8、"
               "<code>期号</code>，数字，<code>+ - * /</code>，<code>%</code>（取余，也写作 mod），"
               "括号和函数。算出的值折进 %9，就是预计下一期"
               "<b>不会</b>开出的号码。例如 %10。</p>"
               "<h3>更新开奖记录</h3>"
               "<p>每期开奖后到“开奖记录”页点“更新”；更新在后台进行，其他页照常可用。</p>")
        .arg(stateHtml(facts), QString::fromStdString(programTitle(game)),
             QString::fromStdString(ballPageTitle(game, true)),
             QString::fromStdString(ballPageTitle(game, false)), red, blue, blueModes(game),
             formulaNames(game), foldRanges(game), formulaExample(game));
}

}  // namespace strikeout
