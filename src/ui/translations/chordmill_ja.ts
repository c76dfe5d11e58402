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
