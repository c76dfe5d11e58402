<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja_JP">
<context>
    <name>chordmill::Shell</name>
    <message>
        <source>Nothing on this system could open %1. Open it with a file manager or a browser: %2</source>
        <translation>このシステムでは %1 を開けませんでした。ファイルマネージャーかブラウザーで開いてください: %2</translation>
    </message>
</context>
<context>
    <name>chordmill::TAboutBox</name>
    <message>
        <source>Open the help page</source>
        <translation>ヘルプページを開く</translation>
    </message>
    <message>
        <source>Chordmill converts circular interpolation (G02/G03) into linear interpolation (G01) in G-code, keeping every chord within the tolerance you set.</source>
        <translation>Chordmill は G コードの円弧補間 (G02/G03) を直線補間 (G01) に変換します。どの弦も設定した許容値の内に収めます。</translation>
    </message>
    <message>
        <source>Revision history:</source>
        <translation>改訂履歴:</translation>
    </message>
    <message>
        <source>Arcs into chords for milling</source>
        <translation>フライス加工のための円弧の直線化</translation>
    </message>
    <message>
        <source>Help: %1</source>
        <translation>ヘルプ: %1</translation>
    </message>
    <message>
        <source>the help page</source>
        <translation>ヘルプページ</translation>
    </message>
</context>
<context>
    <name>chordmill::TChordmill_Form1</name>
    <message>
        <source>Open NC file</source>
        <translation>NC ファイルを開く</translation>
    </message>
    <message>
        <source>NC programs (*.nc *.NC *.tap *.ngc);;All files (*)</source>
        <translation>NC プログラム (*.nc *.NC *.tap *.ngc);;すべてのファイル (*)</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>ファイル(&amp;F)</translation>
    </message>
    <message>
        <source>&amp;Open...</source>
        <translation>開く(&amp;O)...</translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation>表示(&amp;V)</translation>
    </message>
    <message>
        <source>&amp;Go to Line...</source>
        <translation>指定行へ移動(&amp;G)...</translation>
    </message>
    <message>
        <source>&amp;Next Block Named in a Message</source>
        <translation>メッセージのブロックへ順に移動(&amp;N)</translation>
    </message>
    <message>
        <source>Text &amp;Encoding</source>
        <translation>文字コード(&amp;E)</translation>
    </message>
    <message>
        <source>&amp;Automatic</source>
        <translation>自動(&amp;A)</translation>
    </message>
    <message>
        <source>&amp;Language</source>
        <translation>言語(&amp;L)</translation>
    </message>
    <message>
        <source>&amp;System (%1)</source>
        <translation>システムに従う(&amp;S) (%1)</translation>
    </message>
    <message>
        <source>Open the working folder</source>
        <translation>作業フォルダーを開く</translation>
    </message>
    <message>
        <source>Tool path</source>
        <translation>工具経路</translation>
    </message>
    <message>
        <source>Chordmill: turns G02/G03 arcs into G01 chords within your tolerance. Click for help. </source>
        <translation>Chordmill: G02/G03 の円弧を許容値内の G01 直線に変換します。クリックでヘルプ。 </translation>
    </message>
    <message>
        <source>Named after the program. Rename the file afterwards if you need another name.</source>
        <translation>プログラム名から付けた名前です。別の名前が必要なら、作成後にファイル名を変更してください。</translation>
    </message>
    <message>
        <source>%1, line %2:</source>
        <translation>%1、%2 行目:</translation>
    </message>
    <message>
        <source>Check that the file is still there and readable, then press &quot;%1&quot; again.</source>
        <translation>ファイルがあり読めることを確かめてから、もう一度「%1」を押してください。</translation>
    </message>
    <message>
        <source> Some blocks cannot be<byte value="xd"/>
 converted: correct them<byte value="xd"/>
 and convert again.</source>
        <translation> 変換できないブロックが<byte value="xd"/>
 あります。修正してから<byte value="xd"/>
 もう一度変換してください。</translation>
    </message>
    <message>
        <source>Nothing converted: 1 block cannot be converted. F8 goes to it.</source>
        <translation>変換していません: 1 ブロックが変換できません。F8 でそのブロックへ移動します。</translation>
    </message>
    <message>
        <source>Nothing converted: %1 blocks cannot be converted. F8 goes to each of them.</source>
        <translation>変換していません: %1 ブロックが変換できません。F8 で順に移動します。</translation>
    </message>
    <message>
        <source>These blocks cannot be converted, so no converted program was made. Correct them, then press &quot;%1&quot; again:</source>
        <translation>次のブロックが変換できないため、変換後のプログラムは作っていません。修正してから、もう一度「%1」を押してください:</translation>
    </message>
    <message>
        <source>1 arc has its end point off its circle. It was converted as the spiral that controls move from the start&apos;s radius to the end&apos;s; check it before machining:</source>
        <translation>終点が円から外れた円弧が 1 個あります。制御装置と同じく、始点の半径から終点の半径へ変わる渦巻きとして変換しました。加工の前に確かめてください:</translation>
    </message>
    <message>
        <source>%1 arcs have their end point off their circle. They were converted as the spiral that controls move from the start&apos;s radius to the end&apos;s; check them before machining:</source>
        <translation>終点が円から外れた円弧が %1 個あります。制御装置と同じく、始点の半径から終点の半径へ変わる渦巻きとして変換しました。加工の前に確かめてください:</translation>
    </message>
    <message>
        <source>Press OK to write the files all the same.</source>
        <translation>それでもファイルを書くなら OK を押してください。</translation>
    </message>
    <message>
        <source>Out of date: converted at the tolerance %1. Create File converts again at %2 first.</source>
        <translation>古い結果です: 許容値 %1 で変換しました。Create File は先に %2 で変換し直します。</translation>
    </message>
    <message>
        <source>Replace</source>
        <translation>置き換える</translation>
    </message>
    <message>
        <source>Replace it? Cancel writes nothing.</source>
        <translation>置き換えますか? Cancel なら何も書きません。</translation>
    </message>
    <message>
        <source>Replace them? Cancel writes nothing.</source>
        <translation>置き換えますか? Cancel なら何も書きません。</translation>
    </message>
    <message>
        <source>Make sure the folder exists and can be written, then press &quot;%1&quot; again.</source>
        <translation>フォルダーがあり書き込めることを確かめてから、もう一度「%1」を押してください。</translation>
    </message>
    <message>
        <source>File Save Error</source>
        <translation>ファイル保存エラー</translation>
    </message>
    <message>
        <source>Text: %1 (read as %2)</source>
        <translation>文字コード: %1 (読み込み時の判定 %2)</translation>
    </message>
    <message>
        <source>Text: %1</source>
        <translation>文字コード: %1</translation>
    </message>
    <message>
        <source>The program works in inches (G20).</source>
        <translation>このプログラムはインチ (G20) です。</translation>
    </message>
    <message>
        <source>Millimetres, unless the program says G20 (inches).</source>
        <translation>プログラムに G20 (インチ) がなければミリメートルです。</translation>
    </message>
    <message>
        <source>1 line read</source>
        <translation>1 行読込</translation>
    </message>
    <message>
        <source>%1 lines read</source>
        <translation>%1 行読込</translation>
    </message>
    <message>
        <source>1 arc converted</source>
        <translation>円弧 1 個変換</translation>
    </message>
    <message>
        <source>%1 arcs converted</source>
        <translation>円弧 %1 個変換</translation>
    </message>
    <message>
        <source>1 chord line written</source>
        <translation>直線 1 行出力</translation>
    </message>
    <message>
        <source>%1 chord lines written</source>
        <translation>直線 %1 行出力</translation>
    </message>
    <message>
        <source>%1, %2, %3, largest chord deviation %4 %5 (tolerance %6 %5; chord points are rounded to 4 decimals), %7 s</source>
        <translation>%1、%2、%3、最大誤差 %4 %5 (許容値 %6 %5、点は小数4桁に丸め)、%7 秒</translation>
    </message>
    <message>
        <source>the folder %1</source>
        <translation>フォルダー %1</translation>
    </message>
    <message>
        <source>No program is shown: convert one first.</source>
        <translation>プログラムが表示されていません。先に変換してください。</translation>
    </message>
    <message>
        <source>Go to Line</source>
        <translation>指定行へ移動</translation>
    </message>
    <message>
        <source>Line (1 to %1):</source>
        <translation>行 (1 から %1):</translation>
    </message>
    <message>
        <source>No message of the last run names a block.</source>
        <translation>前回の実行のメッセージが示すブロックはありません。</translation>
    </message>
    <message>
        <source>Line %1: %2</source>
        <translation>%1 行目: %2</translation>
    </message>
    <message>
        <source>the help page</source>
        <translation>ヘルプページ</translation>
    </message>
    <message>
        <source>Save Arc Report</source>
        <translation>円弧レポートの保存</translation>
    </message>
    <message>
        <source>CSV (*.csv);;JSON (*.json)</source>
        <translation>CSV (*.csv);;JSON (*.json)</translation>
    </message>
    <message>
        <source>Save &amp;Arc Report...</source>
        <translation>円弧レポートを保存(&amp;A)...</translation>
    </message>
    <message>
        <source>A row for every arc of the last conversion: its line, plane, radius and sweep, and what became of it. CSV or JSON by the name&apos;s ending, as chordmill-cli --report.</source>
        <translation>直前の変換の円弧ごとに 1 行: 行番号、平面、半径、角度と、その円弧がどうなったか。名前の末尾で CSV か JSON になります (chordmill-cli --report と同じ)。</translation>
    </message>
    <message>
        <source>Which arcs</source>
        <translation>変換する円弧</translation>
    </message>
    <message>
        <source>An arc becomes chords when it is of a kind in Convert and of none in Keep; every other arc is copied as written.</source>
        <translation>「変換」の種類に当てはまり、「残す」の種類のどれにも当てはまらない円弧を直線にします。それ以外の円弧は書かれたとおりに写します。</translation>
    </message>
    <message>
        <source>Convert</source>
        <translation>変換</translation>
    </message>
    <message>
        <source>Keep</source>
        <translation>残す</translation>
    </message>
    <message>
        <source>Rewrite</source>
        <translation>書き換え</translation>
    </message>
    <message>
        <source>Kinds, separated by commas: all, none, xy, zx, yz (the plane: G17, G18, G19), helix, full (whole circles), over180 (more than half a turn), r (given with R), comp (under G41/G42), radius-below:N, radius-above:N.</source>
        <translation>種類 (コンマ区切り): all (すべて)、none (なし)、xy、zx、yz (平面: G17、G18、G19)、helix (ヘリカル)、full (全円)、over180 (半周を超える円弧)、r (R 指令)、comp (G41/G42 の工具径補正中)、radius-below:N (半径 N 未満)、radius-above:N (半径 N 超)。</translation>
    </message>
    <message>
        <source>The arcs that become chords (chordmill-cli --convert).</source>
        <translation>直線にする円弧 (chordmill-cli --convert)。</translation>
    </message>
    <message>
        <source>The arcs copied as written, though Convert names them (chordmill-cli --keep).</source>
        <translation>「変換」に当てはまっても書かれたとおりに残す円弧 (chordmill-cli --keep)。</translation>
    </message>
    <message>
        <source>R as IJK</source>
        <translation>R を IJK に</translation>
    </message>
    <message>
        <source>Arcs that stay and are given with R are written with their centre: I/J in G17, I/K in G18, J/K in G19 (chordmill-cli --rewrite ijk).</source>
        <translation>残す円弧のうち R 指令のものを中心の指令で書き直します: G17 では I/J、G18 では I/K、G19 では J/K (chordmill-cli --rewrite ijk)。</translation>
    </message>
    <message>
        <source>Halves</source>
        <translation>180°以下</translation>
    </message>
    <message>
        <source>Arcs that stay and turn more than 180 degrees, whole circles too, are cut into equal pieces of at most 180 (chordmill-cli --rewrite half).</source>
        <translation>残す円弧のうち 180 度を超えるもの (全円も) を、180 度以下の等しい円弧に分けます (chordmill-cli --rewrite half)。</translation>
    </message>
    <message>
        <source>Quadrants</source>
        <translation>象限ごと</translation>
    </message>
    <message>
        <source>Arcs that stay are cut at every quadrant boundary, for single-quadrant controls (chordmill-cli --rewrite quadrant).</source>
        <translation>残す円弧を象限の境目ごとに分けます。1 象限ずつしか円弧を扱えない制御装置向けです (chordmill-cli --rewrite quadrant)。</translation>
    </message>
    <message>
        <source>The arcs to convert are not clear: %1.</source>
        <translation>変換する円弧の指定が読めません: %1。</translation>
    </message>
    <message>
        <source>The arcs to keep are not clear: %1.</source>
        <translation>残す円弧の指定が読めません: %1。</translation>
    </message>
    <message>
        <source>Out of date: converted with another choice of arcs. Create File converts again with the arcs chosen now first.</source>
        <translation>古い結果です: 別の円弧の選択で変換しました。Create File は、先に今の選択で変換し直します。</translation>
    </message>
    <message>
        <source>%1: the report is written as CSV or JSON by the ending of its name. Give a name that ends in .csv or .json.</source>
        <translation>%1: レポートは名前の末尾で CSV か JSON になります。末尾が .csv か .json の名前にしてください。</translation>
    </message>
    <message>
        <source>Choose another name for the report.</source>
        <translation>レポートに別の名前を付けてください。</translation>
    </message>
    <message>
        <source>Make sure the folder exists and can be written, then save the report again.</source>
        <translation>フォルダーがあり書き込めることを確かめてから、もう一度レポートを保存してください。</translation>
    </message>
    <message>
        <source>Arc report saved: %1</source>
        <translation>円弧レポートを保存しました: %1</translation>
    </message>
    <message>
        <source>arcs kept as written: %1, rewritten: %2</source>
        <translation>そのまま残した円弧 %1 個、書き換えた円弧 %2 個</translation>
    </message>
</context>
<context>
    <name>chordmill::TToolPathPanel</name>
    <message>
        <source>Convert a program to see its tool path here.</source>
        <translation>プログラムを変換すると、ここに工具経路が表示されます。</translation>
    </message>
    <message>
        <source>Reading the tool path of both programs...</source>
        <translation>両方のプログラムの工具経路を読み込んでいます...</translation>
    </message>
    <message>
        <source>View</source>
        <translation>視点</translation>
    </message>
    <message>
        <source>Isometric</source>
        <translation>等角</translation>
    </message>
    <message>
        <source>The plane to look at; drag with the right button to turn the isometric view</source>
        <translation>見る平面。等角図は右ボタンのドラッグで回せます</translation>
    </message>
    <message>
        <source>Fit</source>
        <translation>全体表示</translation>
    </message>
    <message>
        <source>Show the whole path (F)</source>
        <translation>経路全体を表示 (F)</translation>
    </message>
    <message>
        <source>Wheel: zoom. Drag: pan. Right drag: turn (isometric). Click: find the line. F: fit.</source>
        <translation>ホイール: 拡大縮小。ドラッグ: 移動。右ドラッグ: 回転 (等角)。クリック: 行を探す。F: 全体表示。</translation>
    </message>
</context>
</TS>
