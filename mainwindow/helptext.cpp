// The help file the program carries with it: what each part of the main
// window is for. Written to the data folder as ryn.html when no help file
// stands beside the program.
#include "mainwindow/ryntarq.h"

const char* BuiltInHelpText() {
    return R"HTML(<!DOCTYPE html>
<html lang="en">
<head>
<meta charset="utf-8">
<title>TARQ Velmora - Help</title>
<style>
body { font-family: sans-serif; max-width: 46em; margin: 2em auto; line-height: 1.45; color: #222; }
h1 { color: #26548c; } h2 { color: #26548c; border-bottom: 1px solid #ccd; padding-bottom: .2em; }
code { background: #f1f3f6; padding: 0 .25em; }
</style>
</head>
<body>
<h1>TARQ Velmora</h1>
<p>Design of embedded retaining walls and cofferdams: steel sheet pile, bored pile, diaphragm
and king pile walls, staged construction, earth and water pressures, factor of safety and toe
level, wall forces and deflections, structural checks, slip circles, tied walls and cofferdam
frames.</p>

<h2>Contents</h2>
<ul>
<li><a href="#window">The main window</a></li>
<li><a href="#files">Projects and files</a></li>
<li><a href="#tabs">The tabs</a></li>
<li><a href="#folders">Where the program keeps its files</a></li>
</ul>

<h2 id="window">The main window</h2>
<p>The upper part of the window shows the cross section of the wall on the left and the
construction stage table on the right, with the analysis warnings under the table. Under them
are the choice of diagram (outline, pressures, bending moment, shear force, deflection), the
envelope box, the drawing scale and the buttons <em>Insert Stage</em>, <em>Delete Stage</em>
and <em>Stage Generator</em>. The tabs fill the lower part of the window.</p>
<p>Every change of the project data re-runs the wall analysis and refreshes the tab shown.</p>

<h2 id="files">Projects and files</h2>
<ul>
<li><b>File, New</b> starts a new project (&ldquo;untitled&rdquo;) with the default data.</li>
<li><b>File, Open</b> opens a project file (<code>.ryn</code>).</li>
<li><b>File, Save</b> saves the project; a new project is first given a name.</li>
<li><b>File, Save As</b> saves the project under a new name.</li>
<li>The four most recently used projects are listed at the foot of the File menu.</li>
<li>When the project has unsaved changes the program asks &ldquo;Save current data ?&rdquo;
before it starts another project or closes.</li>
</ul>
<p>A project file can also be named when the program is started: <code>tarq-velmora "Wall 1.ryn"</code>.</p>

<h2 id="tabs">The tabs</h2>
<dl>
<dt><b>Geometry, Soils and Water</b></dt>
<dd>The wall's top level and length, the ground water, the soil strata with their properties,
the soils library and the water pressure profiles.</dd>
<dt><b>Analysis Options</b></dt>
<dd>The code of practice, the method of the stability calculation, the factors of safety and
partial factors, and the options of the analysis.</dd>
<dt><b>Wall Analysis</b></dt>
<dd>The results of every analysed stage (factor of safety, required toe level, largest bending
moment and shear force, prop forces) with the design envelope, and the table of pressures and
wall forces at each calculation level of a chosen stage.</dd>
<dt><b>Wall Design</b></dt>
<dd>The structural checks of the wall section (sheet piles, bored piles, diaphragm walls, king
piles with lagging) and the export of the wall forces to a comma-separated file.</dd>
<dt><b>Slip Circles</b></dt>
<dd>Overall stability by a grid search of slip circles through the wall toe. Needs a valid
wall analysis.</dd>
<dt><b>Tied Wall</b></dt>
<dd>Design of the tie and its anchor for a wall held by a prop level. Needs a valid wall
analysis and at least one prop.</dd>
<dt><b>Cofferdam</b></dt>
<dd>Design of the walings, struts and corner braces of the cofferdam frames. Needs a valid wall
analysis and at least one prop (frame). The permissible bending stresses of rolled I and H
sections come from the BS 449-2 tables (3a for S275, 3b for S355) in <code>STEEL449.LIB</code>;
its values rest on one public transcription of those tables and have still to be checked
against a printed copy of the standard.</dd>
<dt><b>Printing</b></dt>
<dd>The choice of report pages, stages and frames, the report titles, the page preview and
the printer (a PDF file is always offered).</dd>
</dl>

<h2 id="folders">Where the program keeps its files</h2>
<ul>
<li>Projects: by default in <code>Documents/TARQ/RYN</code>.</li>
<li>Settings (<code>RYN.INI</code>), the soils library (<code>Soils.Lib</code>) and the custom
sheet pile sections (<code>CustomSSP.LIB</code>): in <code>TARQ/RYN</code> under your data
folder (normally <code>~/.local/share</code>).</li>
<li>The permissible bending stress table of the cofferdam checks (<code>STEEL449.LIB</code>):
in the same folder, put there by the installation.</li>
</ul>
</body>
</html>
)HTML";
}
